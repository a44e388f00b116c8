#pragma once
// When an exercise ended, as the journal writes it: ISO 8601 in UTC and in local time
// with the offset then in force, so that days are the learner's days and the order of
// the rows survives a change of time zone.

#include <chrono>
#include <string>

namespace tasto {

struct JournalTimes {
    std::string utc;    // 2026-12-22T09:15:04Z
    std::string local;  // 2026-12-22T10:15:04+01:00
};

JournalTimes journalTimes(std::chrono::system_clock::time_point moment);

}  // namespace tasto
