#pragma once
// The report of `tasto stats` on a terminal or into a file, within 80 columns: totals,
// the chart of keys per minute, the best and latest results of every kind and the ten
// weakest characters. Colours only when asked for.

#include <ostream>
#include <string>

#include "journal/stats_summary.h"

namespace tasto {

struct ReportHeading {
    std::string journalPath;
    // What the options narrowed the journal to, as a sentence; empty when nothing.
    std::string narrowedTo;
};

void writeTextReport(std::ostream& out, const ReportHeading& heading, const JournalSummary& summary,
                     bool colour);

// "45 s", "12 min", "6 h 13 min".
std::string practiceTime(int64_t seconds);

}  // namespace tasto
