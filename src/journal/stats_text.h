#pragma once
// The report of `tasto stats` on a terminal or into a file, within 80 columns: totals,
// the charts of keys per minute and of keys right, the days of practice and the time of
// each of the last two weeks, the best and latest results of every kind and the ten
// weakest characters. Colours only when asked for.

#include <ostream>
#include <string>

#include "journal/stats_summary.h"

namespace tasto {

struct ReportHeading {
    std::string journalPath;
    // What the options narrowed the journal to, as a sentence; empty when nothing.
    std::string narrowedTo;
    // The local day the report is made on, YYYY-MM-DD: the runs of days and the last two
    // weeks end there.
    std::string today;
    // The directory of the prepared texts, where the advice of what to practise looks for
    // the texts that hold the weakest characters; empty for none.
    std::string preparedTexts;
};

void writeTextReport(std::ostream& out, const ReportHeading& heading, const JournalSummary& summary,
                     bool colour);

// "45 s", "12 min", "6 h 13 min".
std::string practiceTime(int64_t seconds);
// The time of every exercise, "over" the largest number where the sum went past it.
std::string practiceTotal(const JournalSummary& summary);

}  // namespace tasto
