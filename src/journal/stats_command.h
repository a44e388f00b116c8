#pragma once
// `tasto stats`: the journal read back, as a report within 80 columns, one HTML page or
// CSV, narrowed by date and kind. A missing or empty journal is said plainly and is no
// failure; a damaged one is.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_location.h"

namespace tasto {

struct StatsOutput {
    std::ostream& out;
    std::ostream& err;
    // SGR colours in the report.
    bool colour;
    // Puts a question to the user and gives the line answered; none where no one can be
    // asked (standard input is no terminal).
    std::function<std::string(std::string_view question)> ask = nullptr;
};

// The arguments after "stats"; returns the exit code: 0, 1 for a journal that cannot be
// read or output that cannot be written, 2 for arguments that make no sense.
// `preparedTexts` is the directory of the prepared texts the advice may name; empty for
// none.
int runStatsCommand(const std::vector<std::string>& arguments, const EnvironmentLookup& environment,
                    StatsOutput output, const std::string& preparedTexts);

// The same on the program's standard output and error and its environment; colours when
// standard output is a terminal and NO_COLOR is not set.
int runStatsCommand(const std::vector<std::string>& arguments, const std::string& preparedTexts);

}  // namespace tasto
