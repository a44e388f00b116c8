#pragma once
// `tasto stats --html`: one self-contained page, readable without a network or a script:
// the charts of keys per minute, of keys right and of the time of each of the last two
// weeks and the errors per key on the Croatian keyboard as inline SVG, the days of
// practice, the keys typed instead, the weakest characters and a table of every exercise.

#include <cstdint>
#include <ostream>

#include "dos/colours.h"
#include "journal/class_report.h"
#include "journal/stats_summary.h"
#include "journal/stats_text.h"

namespace tasto {

// The colours of the heat map's keyboard, those of the finger chart in the first colour
// scheme (DOS colour numbers): green keys with white letters, the home row's in yellow,
// the fingers' names and the lines between their keys in the accent colour, on the
// scheme's background. The chart of keys per minute takes the accent and the background.
struct FingerChartColours {
    uint8_t key;
    uint8_t letter;
    uint8_t homeRowLetter;
    uint8_t accent;
    uint8_t background;
};

inline constexpr FingerChartColours heatMapColours{colour::green, colour::white, colour::yellow,
                                                   colour::yellow, colour::blue};

// The summary is of the exercises the filter lets through; the table of exercises is read
// from the journal again, row by row.
void writeHtmlReport(std::ostream& out, const ReportHeading& heading, const JournalSummary& summary,
                     Database& journal, const ExerciseFilter& filter);

// `tasto stats --class --html`: the line of every learner as a table.
void writeClassPage(std::ostream& out, const ClassHeading& heading,
                    const std::vector<LearnerLine>& learners);

}  // namespace tasto
