#include "journal/journal_schema.h"

#include <string>

namespace tasto {

namespace {

// Version 1. One row per finished exercise. The times are ISO 8601, UTC with a Z and local
// with the offset in force. The kind is one of drill, own-letters, error-practice,
// lesson, text and speed; the detail says which exercise of the kind. The speed test has
// no errors and no rating (NULL). The per-character figures are packed into one blob
// (see character_stats_codec.h), so that an exercise is one row to write and to read.
constexpr std::string_view version1 = R"(
CREATE TABLE exercises (
    id INTEGER PRIMARY KEY,
    finished_utc TEXT NOT NULL,
    finished_local TEXT NOT NULL,
    kind TEXT NOT NULL,
    detail TEXT NOT NULL,
    keys INTEGER NOT NULL,
    errors INTEGER,
    duration_s INTEGER NOT NULL,
    keys_per_minute INTEGER NOT NULL,
    words_per_minute INTEGER NOT NULL,
    rating TEXT,
    characters BLOB NOT NULL
);
)";

const JournalSchema current{1, version1, {}};

void setVersion(Database& database, int64_t version) {
    database.execute("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace

const JournalSchema& journalSchema() {
    return current;
}

void createJournalTables(Database& database, const JournalSchema& schema) {
    database.execute(schema.creation);
    database.execute("PRAGMA application_id = " + std::to_string(journalApplicationId));
    setVersion(database, schema.version);
}

void migrateJournal(Database& database, const JournalSchema& schema, int64_t fromVersion) {
    for (const Migration& step : schema.migrations) {
        if (step.toVersion <= fromVersion) continue;
        database.execute(step.script);
        setVersion(database, step.toVersion);
    }
}

}  // namespace tasto
