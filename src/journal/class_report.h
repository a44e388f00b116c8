#pragma once
// `tasto stats --class FILE...`: one line for each learner whose journal a teacher has
// gathered, as a report within 80 columns or as a page: exercises, time, the latest and the
// best keys per minute, the share of keys right, the trend and the weakest letters.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "journal/stats_summary.h"

namespace tasto {

struct LearnerLine {
    // The learner's name the journal keeps, else the name of its file; as the journal
    // has it, made fit to show only where it is written.
    std::string name;
    // Why the journal is not reported ("there is no such file", "is damaged (…)"), or
    // that it holds no exercises; empty when its figures are.
    std::string note;
    // Not read: missing, no journal, damaged.
    bool unread = false;
    int64_t exercises = 0;
    int64_t seconds = 0;
    int64_t latestRate = 0;
    int64_t bestRate = 0;
    // The share of keys typed right, in per cent; nullopt with no key typed at a character.
    std::optional<double> accuracy;
    // The latest exercises' average keys per minute less that of as many before them.
    std::optional<double> trend;
    // As they are typed into the own letters drill.
    std::string weakest;
    // The keys per minute of the latest exercises, at most classRatesKept, the earliest
    // first: the page draws them.
    std::vector<int64_t> latestRates;
};

inline constexpr std::size_t classRatesKept = 30;

// The line of a journal that was read; `learnerName` is the one it keeps, maybe empty.
LearnerLine learnerLine(const std::string& path, const std::string& learnerName,
                        const JournalSummary& summary);

// The line of a journal that is not reported, and why.
LearnerLine unreadLine(const std::string& path, const std::string& note);

struct ClassHeading {
    // What the options narrowed every journal to, as a sentence; empty when nothing.
    std::string narrowedTo;
};

void writeClassReport(std::ostream& out, const ClassHeading& heading,
                      const std::vector<LearnerLine>& learners);

// The practice time of a learner in at most eight columns: 45 s, 12 min, 3 h.
std::string classTime(int64_t seconds);

// What the columns mean, in the language in use.
std::string_view classColumnsExplained();

}  // namespace tasto
