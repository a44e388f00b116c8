#pragma once
// Journals for the tests of `tasto stats`: written by the program's own writer at chosen
// moments, and `tasto stats` run on them with its output caught.

#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "journal/sqlite_journal.h"
#include "journal/stats_command.h"
#include "journal_fixtures.h"

namespace tasto::test {

struct Finished {
    std::time_t moment;
    ExerciseRecord exercise;
};

inline void writeJournal(const std::string& path, const std::vector<Finished>& exercises) {
    std::size_t next = 0;
    JournalOptions options;
    options.now = [&] { return std::chrono::system_clock::from_time_t(exercises[next].moment); };
    SqliteJournal journal({path, false}, options);
    for (next = 0; next < exercises.size(); ++next) journal.record(exercises[next].exercise);
}

struct StatsRun {
    int exitCode;
    std::string out;
    std::string err;
};

inline StatsRun runStats(const std::vector<std::string>& arguments, const std::string& journal,
                         bool colour = false, const std::string& preparedTexts = "") {
    std::ostringstream out, err;
    EnvironmentLookup environment = [&](const std::string& name) {
        return name == "TASTO_JOURNAL" ? journal : std::string();
    };
    int code = runStatsCommand(arguments, environment, {out, err, colour}, preparedTexts);
    return {code, out.str(), err.str()};
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace tasto::test
