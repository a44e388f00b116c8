/*
 * Converts between written dates and day numbers by pure arithmetic, with no time zone or library
 * calendar. dayNumber and dateOfDay are inverses that share the same eras and March-based years,
 * so their constants must change together.
 */
#include "journal/calendar_days.h"

#include <cstdio>

namespace tasto {

namespace {

struct CivilDate {
    int64_t year, month, day;
};

CivilDate civilDate(std::string_view date) {
    auto number = [&](std::size_t at, std::size_t length) {
        int64_t value = 0;
        // Stops at the end of a short text, so "2024" gives month 0 and day 0.
        for (std::size_t i = at; i < at + length && i < date.size(); ++i)
            value = value * 10 + (date[i] >= '0' && date[i] <= '9' ? date[i] - '0' : 0);
        return value;
    };
    return {number(0, 4), number(5, 2), number(8, 2)};
}

}  // namespace

// The civil calendar counted in eras of 400 years, which repeat exactly.
int64_t dayNumber(std::string_view date) {
    CivilDate civil = civilDate(date);
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    int64_t year = civil.year - (civil.month <= 2);
    // Rounds down for negative years too, where plain division would round towards zero.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (civil.month + (civil.month > 2 ? -3 : 9)) + 2) / 5 + civil.day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 moves day 0 to 1970-01-01: era 4 gives 584388 and the day of the era is 135080,
    // together 719468.
    return era * 146097 + dayOfEra - 719468;
}

int64_t monthNumber(std::string_view date) {
    CivilDate civil = civilDate(date);
    return civil.year * 12 + civil.month - 1;
}

std::string dateOfDay(int64_t number) {
    int64_t shifted = number + 719468;
    int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    int64_t dayOfEra = shifted - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    // Shifted months 0 to 9 are March to December; 10 and 11 are January and February.
    int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    int64_t year = yearOfEra + era * 400 + (month <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return text;
}

}  // namespace tasto
