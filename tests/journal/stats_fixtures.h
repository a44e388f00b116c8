#pragma once
// Journals for the tests of `tasto stats`: written by the program's own writer at chosen
// moments, and `tasto stats` run on them with its output caught.

#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_schema.h"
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

// The sample drill at another rate, to tell exercises apart by it.
inline ExerciseRecord drillAtRate(int64_t keysPerMinute) {
    ExerciseRecord drill = sampleDrill();
    drill.keysPerMinute = keysPerMinute;
    return drill;
}

// A row as a crafted or foreign journal may hold it, whatever the program would write.
struct CraftedRow {
    std::string finishedLocal = "2026-12-20T09:00:00+01:00";
    std::string kind = "drill";
    std::string detail = "Samo mala slova";
    int64_t durationSeconds = 12;
    int64_t keysPerMinute = 175;
    std::optional<std::string> rating = "Dobar rezultat !";
    // The blob's bytes, in the first form unless recorded in version 2.
    std::string characters;
    int64_t errors = 0;
    int64_t recordedVersion = 1;
};

// A journal of the current version holding exactly these rows, ids in their order.
inline void writeCraftedJournal(const std::string& path, const std::vector<CraftedRow>& rows) {
    writeBytes(path, "");
    Database database = Database::open(path, Database::Access::readWrite, std::chrono::seconds(1));
    createJournalTables(database, journalSchema());
    Statement insert = database.prepare(
        "INSERT INTO exercises (finished_utc, finished_local, kind, detail, keys, errors, "
        "duration_s, keys_per_minute, words_per_minute, rating, characters, identity, "
        "recorded_version) "
        "VALUES ('2026-12-20T08:00:00Z', ?, ?, ?, 35, ?, ?, ?, ?, ?, ?, ?, ?)");
    database.execute("BEGIN");
    int64_t identity = 0;
    for (const CraftedRow& row : rows) {
        insert.bind(10, "crafted " + std::to_string(++identity));
        insert.bind(11, row.recordedVersion);
        insert.bind(1, row.finishedLocal);
        insert.bind(2, row.kind);
        insert.bind(3, row.detail);
        insert.bind(4, row.errors);
        insert.bind(5, row.durationSeconds);
        insert.bind(6, row.keysPerMinute);
        insert.bind(7, row.keysPerMinute / 5);
        if (row.rating)
            insert.bind(8, *row.rating);
        else
            insert.bind(8, std::nullopt);
        insert.bindBlob(9, std::span(reinterpret_cast<const uint8_t*>(row.characters.data()),
                                     row.characters.size()));
        insert.step();
        insert.reset();
    }
    database.execute("COMMIT");
}

struct StatsRun {
    int exitCode;
    std::string out;
    std::string err;
};

// `ask` answers a question as a user at the terminal would; without it there is none.
inline StatsRun runStats(const std::vector<std::string>& arguments, const std::string& journal,
                         bool colour = false, const std::string& preparedTexts = "",
                         std::function<std::string(std::string_view)> ask = nullptr) {
    std::ostringstream out, err;
    EnvironmentLookup environment = [&](const std::string& name) {
        return name == "TASTO_JOURNAL" ? journal : std::string();
    };
    int code =
        runStatsCommand(arguments, environment, {out, err, colour, std::move(ask)}, preparedTexts);
    return {code, out.str(), err.str()};
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace tasto::test
