/*
 * Checks that a journal of an older version can be read as it stands, and that opening it for
 * writing turns it into one with the structure of a fresh journal. The tests load an SQL fixture
 * into a temporary directory, open it through openJournalForWriting or SqliteJournal, and look at
 * the file again through a separate read-only connection. structureOf and exercisesOf turn tables
 * and exercises into lists of strings, so that two journals, or one journal before and after,
 * compare with a plain equality. Two tests bring schemas of their own, to cross several versions
 * and to make a migration fail.
 */
#include "journal/journal_schema.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "journal/journal_file.h"
#include "journal/journal_reader.h"
#include "journal/learner_name.h"
#include "journal/sqlite_journal.h"
#include "journal_fixtures.h"

namespace tasto {
namespace {

using test::fileBytes;
using test::TempDirectory;

constexpr auto timeout = std::chrono::milliseconds(1000);

// Every fixture of a version older than the current one, oldest first. A new version adds
// the fixture of the one before it here.
const std::array<std::string, 1> olderFixtures = {"journal-v1.sql"};

// The tables, their columns and their indexes, in a form that does not depend on how
// the statements that made them were spelled.
std::vector<std::string> structureOf(const std::string& path) {
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    std::vector<std::string> structure;
    // The sql column is left out on purpose: a table changed by ALTER TABLE keeps another text
    // than one created whole. Sorting makes the order in which objects were created irrelevant,
    // and the filter drops SQLite's internal objects.
    Statement objects = database.prepare(
        "SELECT type, name, tbl_name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' "
        "ORDER BY type, name");
    while (objects.step()) {
        std::string type(objects.text(0));
        std::string name(objects.text(1));
        // An index is told by its name and table alone, as in "index exercises_by_kind on
        // exercises"; a table's line is followed by one for each column.
        structure.push_back(type + " " + name + " on " + std::string(objects.text(2)));
        if (type != "table") continue;
        // Columns come in table order, so their order counts in the comparison: a column that a
        // migration appends must also stand last in the statement for a fresh journal. A column
        // without a default has NULL there, which becomes an empty text.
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

// SQLite keeps user_version in the database header for the application's use; here it holds the
// version of the journal's schema.
int64_t versionOf(const std::string& path) {
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    return database.queryInteger("PRAGMA user_version");
}

// The file name is fixed, so a second call on the same directory would find the journal of the
// first instead of making one.
std::string freshJournal(const TempDirectory& directory, const JournalSchema& schema) {
    std::string path = directory.file("fresh.sqlite3");
    openJournalForWriting({path, false}, schema, timeout);
    return path;
}

TEST(JournalSchema, MigrationsRunFromVersion1UpToTheCurrentOne) {
    const JournalSchema& schema = journalSchema();
    // Version 1 needs no step, so version N has N - 1 of them, and the step at index 0 leads to
    // version 2.
    ASSERT_EQ(static_cast<int64_t>(schema.migrations.size()), schema.version - 1);
    for (std::size_t i = 0; i < schema.migrations.size(); ++i)
        EXPECT_EQ(schema.migrations[i].toVersion, static_cast<int64_t>(i) + 2);
    // Raising the version without adding a fixture fails here; otherwise the next test would pass
    // without ever trying the version left out.
    EXPECT_EQ(static_cast<int64_t>(olderFixtures.size()), schema.version - 1);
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
            // The block ends the journal object before the checks below open the file on
            // connections of their own.
            SqliteJournal journal({path, false});
            journal.record(test::sampleDrill());
            EXPECT_EQ(journal.report(), "");
        }
        EXPECT_EQ(versionOf(path), journalSchema().version);
        EXPECT_EQ(structureOf(path), fresh);
        // The migration must neither lose nor double a row: the four exercises of journal-v1.sql
        // and the drill just recorded make five.
        EXPECT_EQ(test::rowCount(path), before + 1);
    }
}

// Every field of every exercise as the reader gives it, figures and identity included.
std::vector<std::string> exercisesOf(const std::string& path) {
    std::vector<std::string> exercises;
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    forEachExercise(database, {}, PairsRead::decoded, [&](const JournalExercise& e) {
        // A figure the journal does not have is written as "-", which keeps it apart from a zero.
        // The tests search for parts of this row, such as " v1 " and "keystrokes - ", so its
        // spacing matters to them.
        std::string row =
            std::to_string(e.id) + " " + std::string(e.identity) + " v" +
            std::to_string(e.recordedVersion) + " " + std::string(e.finishedUtc) + " " +
            std::string(e.finishedLocal) + " " + std::string(kindName(e.kind).stored) + " " +
            std::string(e.detail) + " keys " + std::to_string(e.keys) + " keystrokes " +
            (e.keystrokes ? std::to_string(*e.keystrokes) : "-") + " errors " +
            (e.errors ? std::to_string(*e.errors) : "-") + " " + std::to_string(e.durationSeconds) +
            " s " + std::to_string(e.keysPerMinute) + " " + std::to_string(e.wordsPerMinute) + " " +
            std::string(e.rating.value_or("-")) +
            (e.pairs ? " pairs " + std::to_string(e.pairs->size()) : " no pairs");
        for (const StoredCharacter& c : e.characters.characters) {
            // In brackets stand the character's code, times due, typed right, missed, positions
            // missed and milliseconds, then each key typed instead with its count. So "[269 3 3 2
            // 2 2600 263:2]" is č, due 3 times, with ć typed instead twice.
            row += " [" + std::to_string(c.character) + " " + std::to_string(c.expected) + " " +
                   std::to_string(c.typedRight) + " " + std::to_string(c.missed) + " " +
                   std::to_string(c.missedOccurrences) + " " + std::to_string(c.msToTypeRight);
            for (const StoredTypedInstead& typed : e.characters.typedInstead(c))
                row += " " + std::to_string(typed.key) + ":" + std::to_string(typed.count);
            row += "]";
        }
        exercises.push_back(row);
    });
    return exercises;
}

// The journal of version 1 read as it is and the same journal migrated give the same
// exercises, each with the same identity; reading wrote nothing.
TEST(JournalSchema, Version1IsReadAsItIsAndMigratedWithEveryRowAndFigure) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    // Taken before the first read, so that the comparison after it would show a migration or any
    // other write made by reading.
    std::string bytes = fileBytes(path);
    std::vector<std::string> asVersion1 = exercisesOf(path);
    EXPECT_EQ(fileBytes(path), bytes);
    // Stops the test here if the count is wrong, since the first row is indexed below.
    ASSERT_EQ(asVersion1.size(), 4u);
    for (const std::string& row : asVersion1) {
        EXPECT_NE(row.find(" v1 "), std::string::npos) << row;
        EXPECT_NE(row.find("keystrokes - "), std::string::npos) << row;
        EXPECT_NE(row.find(" no pairs"), std::string::npos) << row;
    }
    // č: 3 due, 2 wrong codes as ć at what can only have been up to 2 of its positions.
    EXPECT_NE(asVersion1[0].find("[269 3 3 2 2 2600 263:2]"), std::string::npos);

    openJournalForWriting({path, false}, journalSchema(), timeout);
    // The rows still say "v1" after the migration: the recorded version belongs to the exercise,
    // not to the file, and the missing keystrokes and pairs stay missing rather than becoming
    // zero.
    EXPECT_EQ(exercisesOf(path), asVersion1);
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    EXPECT_EQ(learnerName(database), "");
    // Once migrated, the identities are in a column of the table, where SQL can count them; the
    // reader gave the same ones before that column was there.
    EXPECT_EQ(database.queryInteger("SELECT count(DISTINCT identity) FROM exercises"), 4);
    EXPECT_EQ(database.queryInteger("SELECT count(*) FROM exercises WHERE identity LIKE 'v1-%'"),
              4);
}

// Two rows alike in every field are two exercises, and the copy gets an identity of its
// own; a row differing in one field gets another.
TEST(JournalSchema, IdentitiesOfVersion1TellEveryRowApart) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    {
        Database database = Database::open(path, Database::Access::readWrite, timeout);
        // Row 5 repeats row 2 in all but its id, and row 6 also differs in words_per_minute. The
        // values go in by position, so the SELECT has to follow the column order of version 1.
        // Database::open is given no schema, so the journal stays at version 1.
        database.execute(
            "INSERT INTO exercises SELECT 5, finished_utc, finished_local, kind, detail, keys, "
            "errors, duration_s, keys_per_minute, words_per_minute, rating, characters FROM "
            "exercises WHERE id = 2;"
            "INSERT INTO exercises SELECT 6, finished_utc, finished_local, kind, detail, keys, "
            "errors, duration_s, keys_per_minute, words_per_minute + 1, rating, characters FROM "
            "exercises WHERE id = 2;");
    }
    std::map<int64_t, std::string> identities;
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    forEachExercise(database, {}, PairsRead::decoded,
                    [&](const JournalExercise& e) { identities[e.id] = e.identity; });
    ASSERT_EQ(identities.size(), 6u);
    // The id plays no part in the identity, or the copy would not share its beginning with row 2.
    // The second of two equal rows is told apart by the "-2".
    EXPECT_EQ(identities[5], identities[2] + "-2");
    std::set<std::string> distinct;
    for (const auto& [id, identity] : identities) distinct.insert(identity);
    EXPECT_EQ(distinct.size(), 6u);
}

// The way over several versions is shown with versions 2 and 3 made for the test: each
// adds a column, as a later version might, and a step that ran again would fail on the
// column it already added.
constexpr std::string_view testVersion1 = R"(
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
    characters BLOB NOT NULL)";

// testVersion1 stops after its last column with the parenthesis still open; each later version
// adds its columns and closes it.
const std::string testVersion2Creation = std::string(testVersion1) +
                                         ",\n    layout TEXT NOT NULL DEFAULT 'hr');\nCREATE INDEX "
                                         "exercises_by_kind ON exercises(kind);";
// layout stands before hand because the migrations add them in that order.
const std::string testVersion3Creation =
    std::string(testVersion1) +
    ",\n    layout TEXT NOT NULL DEFAULT 'hr', hand TEXT NOT NULL DEFAULT 'both');\n"
    "CREATE INDEX exercises_by_kind ON exercises(kind);";

// SQLite adds a NOT NULL column only with a default that is not NULL, which the rows already there
// then take.
constexpr std::array<Migration, 2> testMigrations = {{
    {2,
     "ALTER TABLE exercises ADD COLUMN layout TEXT NOT NULL DEFAULT 'hr';"
     "CREATE INDEX exercises_by_kind ON exercises(kind);"},
    {3, "ALTER TABLE exercises ADD COLUMN hand TEXT NOT NULL DEFAULT 'both';"},
}};

TEST(JournalSchema, MigratesOverSeveralVersionsEachStepOnce) {
    // Given just the first step, this schema stands for a program that knows nothing of version 3
    // yet.
    const JournalSchema version2{2, testVersion2Creation, std::span(testMigrations).first(1)};
    const JournalSchema version3{3, testVersion3Creation, testMigrations};
    TempDirectory directory;
    std::vector<std::string> fresh = structureOf(freshJournal(directory, version3));

    std::string fromVersion1 = directory.file("from1.sqlite3");
    test::loadSqlFixture("journal-v1.sql", fromVersion1);
    openJournalForWriting({fromVersion1, false}, version3, timeout);
    EXPECT_EQ(versionOf(fromVersion1), 3);
    EXPECT_EQ(structureOf(fromVersion1), fresh);

    std::string fromVersion2 = directory.file("from2.sqlite3");
    test::loadSqlFixture("journal-v1.sql", fromVersion2);
    openJournalForWriting({fromVersion2, false}, version2, timeout);
    ASSERT_EQ(versionOf(fromVersion2), 2);
    // Only the step to 3 may run now. The step to 2 would meet a layout column and an index that
    // are already there, and throw.
    EXPECT_NO_THROW(openJournalForWriting({fromVersion2, false}, version3, timeout));
    EXPECT_EQ(versionOf(fromVersion2), 3);
    EXPECT_EQ(structureOf(fromVersion2), fresh);
    Database database = Database::open(fromVersion2, Database::Access::readOnly, timeout);
    // All four fixture rows, written before either column existed, must have both defaults.
    EXPECT_EQ(database.queryInteger(
                  "SELECT count(*) FROM exercises WHERE layout = 'hr' AND hand = 'both'"),
              4);
    EXPECT_EQ(database.queryInteger("SELECT keys_per_minute FROM exercises WHERE id = 2"), 233);
}

TEST(JournalSchema, AMigrationThatFailsLeavesTheJournalAsItWas) {
    // The first statement succeeds and the second fails on the missing table, so the column
    // already added has to be undone too.
    constexpr std::array<Migration, 1> broken = {{
        {2, "ALTER TABLE exercises ADD COLUMN layout TEXT; INSERT INTO no_such_table VALUES (1);"},
    }};
    const JournalSchema version2{2, testVersion2Creation, broken};
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    std::string before = fileBytes(path);
    EXPECT_THROW(openJournalForWriting({path, false}, version2, timeout), JournalError);
    // Comparing bytes covers the version number and the rows as well as the structure.
    EXPECT_EQ(fileBytes(path), before);
    // The program's own migration still takes it.
    SqliteJournal journal({path, false});
    journal.record(test::sampleSpeedTest());
    EXPECT_EQ(journal.report(), "");
}

// A learner's own table in the journal file stays as it was, through the migration and
// the exercises written after it.
TEST(JournalSchema, ATableOfTheLearnersOwnIsLeftAsItIs) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    {
        Database database = Database::open(path, Database::Access::readWrite, timeout);
        // The table is made while the journal is still at version 1, so it has to come through the
        // migration itself.
        database.execute("CREATE TABLE notes (said TEXT); INSERT INTO notes VALUES ('ž slab');");
    }
    {
        SqliteJournal journal({path, false});
        journal.record(test::sampleDrill());
        journal.record(test::sampleDrill());
        EXPECT_EQ(journal.report(), "");
    }
    EXPECT_EQ(versionOf(path), journalSchema().version);
    // Four exercises of the fixture and two drills; the row in notes is not counted.
    EXPECT_EQ(test::rowCount(path), 6);
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    Statement notes = database.prepare("SELECT said FROM notes");
    ASSERT_TRUE(notes.step());
    EXPECT_EQ(notes.text(0), "ž slab");
    EXPECT_FALSE(notes.step());
}

}  // namespace
}  // namespace tasto
