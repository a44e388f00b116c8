#pragma once
// `tasto stats --html`: one self-contained page, readable without a network or a script:
// the chart of keys per minute and the errors per key on the Croatian keyboard as inline
// SVG, the keys typed instead, the weakest characters and a table of every exercise.

#include <ostream>

#include "journal/stats_summary.h"
#include "journal/stats_text.h"

namespace tasto {

// The summary is of the exercises the filter lets through; the table of exercises is read
// from the journal again, row by row.
void writeHtmlReport(std::ostream& out, const ReportHeading& heading, const JournalSummary& summary,
                     Database& journal, const ExerciseFilter& filter);

}  // namespace tasto
