#pragma once
// How a learner's practice goes over time, beside the chart of keys per minute: on how
// many days, in how long a run of days, how long on each of the last two weeks, and
// whether the latest exercises are faster than those before them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/stats_summary.h"

namespace tasto {

// The heading of the chart of accuracySeries, in the language in use.
std::string accuracyTitle(const RateSeries& series);

struct PracticeDays {
    int64_t practised = 0;
    // The days in a row up to today, or up to yesterday while today may still add to them;
    // 0 when the latest day of practice is older than yesterday.
    int64_t currentRun = 0;
    bool currentRunIncludesToday = false;
    int64_t longestRun = 0;
};

// `today` is the local day the report is made on, YYYY-MM-DD.
PracticeDays practiceDays(const JournalSummary& summary, std::string_view today);

struct DayPractice {
    std::string day;  // YYYY-MM-DD
    int64_t seconds = 0;
};

inline constexpr int recentDaysShown = 14;

// The time practised on each of the recentDaysShown days up to today, the earliest first.
std::vector<DayPractice> recentDays(const JournalSummary& summary, std::string_view today);

struct RateTrend {
    // The average keys per minute of the latest `each` exercises and of the `each` before.
    double latest;
    double before;
    std::size_t each;
};

inline constexpr std::size_t trendExercises = 10;

// The latest trendExercises exercises against as many before them, or the later half of
// them all against the earlier when fewer are kept; nullopt below two exercises.
std::optional<RateTrend> rateTrend(const JournalSummary& summary);

// A figure as the report and the page write it: what it is, and its value.
struct FigureRow {
    std::string label;
    std::string value;
};

// The days practised, the run of days and the trend of the latest exercises, in the
// language in use.
std::vector<FigureRow> practiceFigures(const JournalSummary& summary, std::string_view today);

}  // namespace tasto
