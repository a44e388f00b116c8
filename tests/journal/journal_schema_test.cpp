#include "journal/journal_schema.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "journal/journal_file.h"
#include "journal/sqlite_journal.h"
#include "journal_fixtures.h"

namespace tasto {
namespace {

using test::fileBytes;
using test::TempDirectory;

constexpr auto timeout = std::chrono::milliseconds(1000);

// Every fixture of an older version, oldest first. A new version adds its own here.
const std::array<std::string, 1> olderFixtures = {"journal-v1.sql"};

// The tables, their columns and their indexes, in a form that does not depend on how
// the statements that made them were spelled.
std::vector<std::string> structureOf(const std::string& path) {
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    std::vector<std::string> structure;
    Statement objects = database.prepare(
        "SELECT type, name, tbl_name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' "
        "ORDER BY type, name");
    while (objects.step()) {
        std::string type(objects.text(0));
        std::string name(objects.text(1));
        structure.push_back(type + " " + name + " on " + std::string(objects.text(2)));
        if (type != "table") continue;
        Statement columns = database.prepare(
            "SELECT name, type, \"notnull\", coalesce(dflt_value, ''), pk FROM "
            "pragma_table_info('" +
            name + "')");
        while (columns.step())
            structure.push_back("  " + std::string(columns.text(0)) + " " +
                                std::string(columns.text(1)) +
                                " notnull=" + std::to_string(columns.integer(2)) +
                                " default=" + std::string(columns.text(3)) +
                                " pk=" + std::to_string(columns.integer(4)));
    }
    return structure;
}

int64_t versionOf(const std::string& path) {
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    return database.queryInteger("PRAGMA user_version");
}

std::string freshJournal(const TempDirectory& directory, const JournalSchema& schema) {
    std::string path = directory.file("fresh.sqlite3");
    openJournalForWriting({path, false}, schema, timeout);
    return path;
}

TEST(JournalSchema, MigrationsRunFromVersion1UpToTheCurrentOne) {
    const JournalSchema& schema = journalSchema();
    ASSERT_EQ(static_cast<int64_t>(schema.migrations.size()), schema.version - 1);
    for (std::size_t i = 0; i < schema.migrations.size(); ++i)
        EXPECT_EQ(schema.migrations[i].toVersion, static_cast<int64_t>(i) + 2);
    EXPECT_EQ(static_cast<int64_t>(olderFixtures.size()), schema.version);
}

// Whatever version a journal was made with, once opened it has the tables a fresh one has,
// and keeps its exercises.
TEST(JournalSchema, EveryOlderJournalBecomesAJournalOfTheCurrentVersion) {
    TempDirectory directory;
    std::vector<std::string> fresh = structureOf(freshJournal(directory, journalSchema()));
    for (const std::string& fixture : olderFixtures) {
        SCOPED_TRACE(fixture);
        std::string path = directory.file(fixture + ".sqlite3");
        test::loadSqlFixture(fixture, path);
        int64_t before = test::rowCount(path);
        {
            SqliteJournal journal({path, false});
            journal.record(test::sampleDrill());
            EXPECT_EQ(journal.report(), "");
        }
        EXPECT_EQ(versionOf(path), journalSchema().version);
        EXPECT_EQ(structureOf(path), fresh);
        EXPECT_EQ(test::rowCount(path), before + 1);
    }
}

// Only version 1 exists so far, so the way from one version to the next is shown with a
// version 2 made for the test: a column added, as a later version might.
constexpr std::string_view version2Creation = R"(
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
    characters BLOB NOT NULL,
    layout TEXT NOT NULL DEFAULT 'hr'
);
CREATE INDEX exercises_by_kind ON exercises(kind);
)";

constexpr std::array<Migration, 1> toVersion2 = {{
    {2,
     "ALTER TABLE exercises ADD COLUMN layout TEXT NOT NULL DEFAULT 'hr';"
     "CREATE INDEX exercises_by_kind ON exercises(kind);"},
}};

TEST(JournalSchema, MigratesAVersion1JournalToALaterVersion) {
    const JournalSchema version2{2, version2Creation, toVersion2};
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    openJournalForWriting({path, false}, version2, timeout);
    EXPECT_EQ(versionOf(path), 2);
    EXPECT_EQ(structureOf(path), structureOf(freshJournal(directory, version2)));
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    EXPECT_EQ(database.queryInteger("SELECT count(*) FROM exercises WHERE layout = 'hr'"), 4);
    EXPECT_EQ(database.queryInteger("SELECT keys_per_minute FROM exercises WHERE id = 2"), 233);
}

TEST(JournalSchema, AMigrationThatFailsLeavesTheJournalAsItWas) {
    constexpr std::array<Migration, 1> broken = {{
        {2, "ALTER TABLE exercises ADD COLUMN layout TEXT; INSERT INTO no_such_table VALUES (1);"},
    }};
    const JournalSchema version2{2, version2Creation, broken};
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    std::string before = fileBytes(path);
    EXPECT_THROW(openJournalForWriting({path, false}, version2, timeout), JournalError);
    EXPECT_EQ(fileBytes(path), before);
    // The program of version 1 still writes it.
    SqliteJournal journal({path, false});
    journal.record(test::sampleSpeedTest());
    EXPECT_EQ(journal.report(), "");
}

}  // namespace
}  // namespace tasto
