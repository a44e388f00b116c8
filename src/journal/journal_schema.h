#pragma once
// The journal's tables, versioned by SQLite's user_version. A fresh journal is created at
// the current version; an older one is brought up to it by the migrations, one version at
// a time, in the transaction that opens it. A version is never changed once released: a
// change is a new version and a migration to it.

#include <cstdint>
#include <span>
#include <string_view>

#include "journal/sqlite_database.h"

namespace tasto {

// "TAST" in the file header, so that a SQLite file of another program is told apart from
// a journal.
inline constexpr int64_t journalApplicationId = 0x54415354;

struct Migration {
    // The version the script brings a journal of the version before to.
    int64_t toVersion;
    std::string_view script;
};

struct JournalSchema {
    int64_t version;
    // Makes the tables of `version` in an empty database.
    std::string_view creation;
    // Every version from 1 up: the script to version 2 first.
    std::span<const Migration> migrations;
};

// The schema this program writes.
const JournalSchema& journalSchema();

// Makes an empty database a journal of the schema's version.
void createJournalTables(Database& database, const JournalSchema& schema);

// Brings a journal of `fromVersion` (1 or later, older than the schema) up to the
// schema's version. The caller holds the transaction, so a failing step leaves nothing.
void migrateJournal(Database& database, const JournalSchema& schema, int64_t fromVersion);

}  // namespace tasto
