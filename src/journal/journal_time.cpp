#include "journal/journal_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tasto {

namespace {

std::string dateAndTime(const std::tm& t) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string offset(long secondsEast) {
    char text[40];
    long minutes = std::labs(secondsEast) / 60;
    std::snprintf(text, sizeof text, "%c%02ld:%02ld", secondsEast < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

}  // namespace

JournalTimes journalTimes(std::chrono::system_clock::time_point moment) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm utc{};
    std::tm local{};
    ::gmtime_r(&seconds, &utc);
    ::localtime_r(&seconds, &local);
    return {dateAndTime(utc) + "Z", dateAndTime(local) + offset(local.tm_gmtoff)};
}

}  // namespace tasto
