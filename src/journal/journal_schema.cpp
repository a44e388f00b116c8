#include "journal/journal_schema.h"

#include <array>
#include <string>

#include "journal/exercise_identity.h"

namespace tasto {

namespace {

// Version 1. One row per finished exercise. The times are ISO 8601, UTC with a Z and local
// with the offset in force. The kind is one of drill, own-letters, error-practice,
// lesson, text and speed; the detail says which exercise of the kind. The speed test has
// no errors and no rating (NULL). The per-character figures are packed into one blob
// (see character_stats_codec.h), so that an exercise is one row to write and to read.
//
// Version 2 adds to each exercise its identity (exercise_identity.h); the version of the
// journal it was recorded in (1 for those recorded before version 2, whose characters are
// in the first form and which have no keystrokes and no pairs); the keys typed beside
// `keys`, the count the rates use; and the pairs of consecutive characters
// (pair_stats_codec.h). The learner's name is the one row of `learner`, empty until set.
constexpr std::string_view exercisesOfVersion2 = R"(
    id INTEGER PRIMARY KEY,
    identity TEXT NOT NULL UNIQUE,
    recorded_version INTEGER NOT NULL,
    finished_utc TEXT NOT NULL,
    finished_local TEXT NOT NULL,
    kind TEXT NOT NULL,
    detail TEXT NOT NULL,
    keys INTEGER NOT NULL,
    keystrokes INTEGER,
    errors INTEGER,
    duration_s INTEGER NOT NULL,
    keys_per_minute INTEGER NOT NULL,
    words_per_minute INTEGER NOT NULL,
    rating TEXT,
    characters BLOB NOT NULL,
    pairs BLOB
)";

constexpr std::string_view learnerOfVersion2 = R"(
CREATE TABLE learner (
    only INTEGER PRIMARY KEY CHECK (only = 1),
    name TEXT NOT NULL
);
INSERT INTO learner VALUES (1, '');
)";

// The old rows move into the new table with the identity their fields give them.
std::string migrationToVersion2() {
    return "CREATE TABLE exercises_2 (" + std::string(exercisesOfVersion2) +
           ");\n"
           "INSERT INTO exercises_2 (id, identity, recorded_version, finished_utc, "
           "finished_local, kind, detail, keys, errors, duration_s, keys_per_minute, "
           "words_per_minute, rating, characters) "
           "SELECT id, identity, 1, finished_utc, finished_local, kind, detail, keys, errors, "
           "duration_s, keys_per_minute, words_per_minute, rating, characters FROM (" +
           std::string(version1RowsWithIdentity()) +
           ");\n"
           "DROP TABLE exercises;\n"
           "ALTER TABLE exercises_2 RENAME TO exercises;\n" +
           std::string(learnerOfVersion2);
}

struct Version2 {
    std::string creation = "CREATE TABLE exercises (" + std::string(exercisesOfVersion2) + ");\n" +
                           std::string(learnerOfVersion2);
    std::string toVersion2 = migrationToVersion2();
    std::array<Migration, 1> migrations{{{2, toVersion2}}};
    JournalSchema schema{2, creation, migrations};
};

void setVersion(Database& database, int64_t version) {
    database.execute("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace

const JournalSchema& journalSchema() {
    static const Version2 current;
    return current.schema;
}

void createJournalTables(Database& database, const JournalSchema& schema) {
    database.execute(schema.creation);
    database.execute("PRAGMA application_id = " + std::to_string(journalApplicationId));
    setVersion(database, schema.version);
}

void migrateJournal(Database& database, const JournalSchema& schema, int64_t fromVersion) {
    defineIdentityFunction(database);
    for (const Migration& step : schema.migrations) {
        if (step.toVersion <= fromVersion) continue;
        database.execute(step.script);
        setVersion(database, step.toVersion);
    }
}

}  // namespace tasto
