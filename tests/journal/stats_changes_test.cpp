// What tasto stats changes in the journal: the learner's name, another journal merged in,
// everything forgotten; and the pairs as CSV.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "journal/journal_file.h"
#include "journal/learner_name.h"
#include "stats_fixtures.h"

namespace tasto {
namespace {

using test::fileBytes;
using test::rowCount;
using test::runStats;
using test::TempDirectory;

// Each test builds journals in a temporary directory of its own, runs the stats command in-process
// through runStats, and compares exit code, output and error text with exact expectations. What
// the command left in the file is then read back past it: nameIn opens the database directly,
// rowCount counts the exercises and fileBytes shows whether a file was touched. The journal file
// is the state that successive runs in one test share, so the order of the runs matters. Exit code
// 2 stands for arguments that are refused, 1 for a run that failed or was declined, 0 for success,
// including when there was nothing to do.
constexpr auto timeout = std::chrono::seconds(1);

// 2026-12-20 08:00 UTC.
constexpr std::time_t firstMoment = 1'797'753'600;

// Opens the file read-only, so that looking at the name cannot itself bring an older journal up to
// date and spoil what a test is about to check.
std::string nameIn(const std::string& path) {
    Database database = Database::open(path, Database::Access::readOnly, timeout);
    return learnerName(database);
}

// Holds two exercises a minute apart, a drill and then a speed test, which is where the row counts
// of 2 below come from. Journals made with different moments hold different exercises.
std::string journalOf(const TempDirectory& directory, const std::string& name, std::time_t moment) {
    std::string path = directory.file(name);
    test::writeJournal(path,
                       {{moment, test::sampleDrill()}, {moment + 60, test::sampleSpeedTest()}});
    return path;
}

TEST(StatsName, SetsAndClearsTheLearnersName) {
    TempDirectory directory;
    std::string path = journalOf(directory, "journal.sqlite3", firstMoment);
    // The blanks around the name are dropped before it is stored and before it is repeated in the
    // answer.
    test::StatsRun set = runStats({"--name", "  Ana K.  "}, path);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "The learner's name in " + path + " is now \"Ana K.\".\n");
    EXPECT_EQ(nameIn(path), "Ana K.");
    // The form with an equals sign takes the rest of the argument as the name, its space and its
    // letters beyond ASCII included.
    EXPECT_EQ(runStats({"--name=Đurđa Šimić"}, path).exitCode, 0);
    EXPECT_EQ(nameIn(path), "Đurđa Šimić");
    // An empty name is a valid value and clears the stored one, unlike the empty path of --merge=,
    // which is refused as wrong usage.
    EXPECT_EQ(runStats({"--name", ""}, path).exitCode, 0);
    EXPECT_EQ(nameIn(path), "");
    EXPECT_EQ(rowCount(path), 2);
}

TEST(StatsName, RefusesANameItCouldNotShowAndChangesNothing) {
    TempDirectory directory;
    std::string path = journalOf(directory, "journal.sqlite3", firstMoment);
    // A name is set first so that an unchanged journal can be told from one whose name a refused
    // run had cleared.
    ASSERT_EQ(runStats({"--name", "Ana"}, path).exitCode, 0);
    // The byte 0xc3 opens a two-byte UTF-8 sequence that never ends here, and ed a0 80 would
    // encode U+D800, which UTF-8 does not allow. The 61 letters are one more than the limit of 60.
    const std::string refused[] = {
        "Ana\x1b[2J",          // an escape sequence
        "Ana\nK.",             // a line break
        "Ana \xc3",            // cut inside a character
        "\xed\xa0\x80",        // a surrogate
        std::string(61, 'a'),  // too long
        "Ana\xc2\x9b"
        "K",  // a C1 control character
    };
    for (const std::string& name : refused) {
        test::StatsRun run = runStats({"--name", name}, path);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("--name takes a name of at most 60 characters"), std::string::npos);
        EXPECT_EQ(nameIn(path), "Ana");
    }
    // Sixty characters of two bytes each are sixty characters.
    std::string sixty;
    // This makes 120 bytes, so a limit that counted bytes would refuse the name.
    for (int i = 0; i < 60; ++i) sixty += "ž";
    EXPECT_EQ(runStats({"--name", sixty}, path).exitCode, 0);
}

TEST(StatsName, BringsAnOlderJournalUpToDateAndLeavesAForeignFileAlone) {
    TempDirectory directory;
    std::string old = directory.file("old.sqlite3");
    test::loadSqlFixture("journal-v1.sql", old);
    // A version 1 file that has not been migrated yet reads as having no name instead of failing.
    EXPECT_EQ(nameIn(old), "");
    EXPECT_EQ(runStats({"--name", "Ivo"}, old).exitCode, 0);
    EXPECT_EQ(nameIn(old), "Ivo");
    // The four exercises of the fixture must survive the migration that setting a name brings
    // about.
    EXPECT_EQ(rowCount(old), 4);

    std::string text = directory.file("notes.txt");
    // Long enough to hold a whole SQLite header, so the file is refused for its content and not
    // for being short. The bytes are compared again after the run.
    test::writeBytes(text, std::string(3000, 'x'));
    test::StatsRun run = runStats({"--name", "Ivo"}, text);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tasto stats: the journal " + text + " is not a SQLite database\n");
    EXPECT_EQ(fileBytes(text), std::string(3000, 'x'));
}

TEST(StatsOptions, AChangeOfTheJournalIsAskedForOnItsOwn) {
    TempDirectory directory;
    std::string path = journalOf(directory, "journal.sqlite3", firstMoment);
    // In turn: a change with an export, a change with a filter, two changes at once, --yes without
    // --forget, alone and beside an export, and a merge from an empty path.
    const std::vector<std::string> refused[] = {
        {"--name", "Ana", "--csv"},
        {"--merge", "other.sqlite3", "--since", "2026-01-01"},
        {"--forget", "--name", "Ana"},
        {"--yes"},
        {"--csv", "--yes"},
        {"--merge="},
    };
    for (const std::vector<std::string>& arguments : refused) {
        test::StatsRun run = runStats(arguments, path);
        EXPECT_EQ(run.exitCode, 2) << arguments[0];
        EXPECT_NE(run.err.find("usage: tasto stats"), std::string::npos);
    }
    EXPECT_EQ(rowCount(path), 2);
    // Two of the refused sets carry --name Ana, so a name found here would mean that an option was
    // acted on before the whole set had been checked.
    EXPECT_EQ(nameIn(path), "");
}

TEST(StatsCsvPairs, WritesEveryPairOfEveryExercise) {
    TempDirectory directory;
    std::string path = journalOf(directory, "journal.sqlite3", firstMoment);
    test::StatsRun run = runStats({"--csv-pairs"}, path);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Every line without its local time, which depends on the zone.
    std::vector<std::string> lines;
    // Cuts from the first comma up to the second, so that "1,<local time>,drill,..." becomes
    // "1,drill,...". The header loses finished_local in the same way. Lines are split at LF, which
    // is why each expected line still ends in CR.
    for (std::string line : test::linesOf(run.out)) {
        std::size_t first = line.find(',');
        line.erase(first, line.find(',', first + 1) - first);
        lines.push_back(line);
    }
    // All the rows belong to exercise 1, the drill; the speed test recorded beside it adds none.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "exercise_id,kind,before,due,expected,typed_right,missed,"
                         "ms_to_type_right\r",
                         "1,drill,Space,č,3,3,2,2400\r",
                         "1,drill,s,Space,4,4,0,1100\r",
                         "1,drill,č,s,2,2,1,900\r",
                     }));
    // Exercises of version 1 have no pairs.
    std::string old = directory.file("old.sqlite3");
    test::loadSqlFixture("journal-v1.sql", old);
    // A journal without pairs still gives the header line, so a reader of the CSV finds its
    // columns.
    EXPECT_EQ(runStats({"--csv-pairs"}, old).out,
              "exercise_id,finished_local,kind,before,due,expected,typed_right,missed,"
              "ms_to_type_right\r\n");
}

// Exercises merged from another journal are recorded after the journal's own, yet the
// report, its trend and the page's table take the latest to be those that finished last.
TEST(StatsMerge, ExercisesThatFinishedEarlierStayEarlierWhenMergedIn) {
    TempDirectory directory;
    const std::time_t day = 86'400;
    std::string own = directory.file("own.sqlite3");
    // The journal's own exercises finished on days 10 and 11 and get their ids first; those merged
    // in finished on days 0 and 1 and get later ids. Ordering by id would therefore take the
    // drills at 100 and 110 for the latest.
    test::writeJournal(own, {{firstMoment + 10 * day, test::drillAtRate(200)},
                             {firstMoment + 11 * day, test::drillAtRate(210)}});
    std::string older = directory.file("older.sqlite3");
    test::writeJournal(older, {{firstMoment, test::drillAtRate(100)},
                               {firstMoment + day, test::drillAtRate(110)}});
    ASSERT_EQ(runStats({"--merge", older}, own).exitCode, 0);

    test::StatsRun report = runStats({}, own);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    // The latest two average (200 + 210) / 2 = 205 and the two before them (100 + 110) / 2 = 105,
    // hence +100. The 35 wpm does not follow the rate, since drillAtRate changes the keys per
    // minute alone.
    for (const std::string& line : {
             std::string("since 2026-12-20 (the latest on 2026-12-31)"),
             std::string("  latest 2          205 kpm on average"),
             std::string("  2 before them     105 kpm on average (+100)"),
             std::string("    latest   210 kpm   35 wpm  5 errors    2026-12-31"),
         })
        EXPECT_NE(report.out.find(line), std::string::npos) << line << "\n" << report.out;

    std::string page = directory.file("page.html");
    ASSERT_EQ(runStats({"--html", page}, own).exitCode, 0);
    std::string html = fileBytes(page);
    // The search for the rows starts at the table, because the same dates may stand elsewhere on
    // the page.
    std::size_t table = html.find("<table id=\"exercises\">");
    ASSERT_NE(table, std::string::npos);
    std::vector<std::size_t> rows;
    // The dates are listed from the earliest on, so rising offsets mean that the table runs from
    // the oldest exercise to the latest.
    for (const char* finished : {"2026-12-20", "2026-12-21", "2026-12-30", "2026-12-31"})
        rows.push_back(html.find(std::string("<tr><td>") + finished, table));
    EXPECT_NE(rows.front(), std::string::npos);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << html.substr(table);
}

TEST(StatsMerge, AddsEachExerciseOnceHoweverOftenJournalsAreMerged) {
    TempDirectory directory;
    std::string home = journalOf(directory, "home.sqlite3", firstMoment);
    // An hour later than home, so the two journals have no exercise in common before the first
    // merge.
    std::string school = journalOf(directory, "school.sqlite3", firstMoment + 3600);
    // The argument names the journal that is read; the one runStats is given is the one that
    // grows.
    test::StatsRun first = runStats({"--merge", school}, home);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out,
              "From " + school + " into " + home + ": 2 exercises added, 0 were there already.\n");
    EXPECT_EQ(rowCount(home), 4);
    // Back and forth, and the same again: nothing doubles.
    EXPECT_EQ(runStats({"--merge", home}, school).out,
              "From " + home + " into " + school + ": 2 exercises added, 2 were there already.\n");
    EXPECT_EQ(runStats({"--merge", school}, home).out,
              "From " + school + " into " + home + ": 0 exercises added, 4 were there already.\n");
    EXPECT_EQ(rowCount(home), 4);
    EXPECT_EQ(rowCount(school), 4);
    // A copy is the same exercises.
    std::string copy = directory.file("copy.sqlite3");
    // What makes an exercise the same travels inside the file, so neither another path nor another
    // file name makes it new.
    std::filesystem::copy_file(home, copy);
    EXPECT_EQ(runStats({"--merge", copy}, school).out,
              "From " + copy + " into " + school + ": 0 exercises added, 4 were there already.\n");
}

// A file of version 1 is read as it is, and its exercises keep their figures; merged again
// after the learner's own copy of it was migrated, it adds nothing.
TEST(StatsMerge, ReadsAVersion1FileAsSuch) {
    TempDirectory directory;
    std::string old = directory.file("old.sqlite3");
    test::loadSqlFixture("journal-v1.sql", old);
    // Kept to show that the merge reads the old file without migrating it in place.
    std::string oldBytes = fileBytes(old);
    std::string own = directory.file("own.sqlite3");
    // There is no journal at this path yet: the merge creates it.
    test::StatsRun merged = runStats({"--merge", old}, own);
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(rowCount(own), 4);
    EXPECT_EQ(fileBytes(old), oldBytes);
    // Both exports must match to the byte, exercise ids included, which holds because the merge
    // fills an empty journal in the order of the old one.
    EXPECT_EQ(runStats({"--csv-keys"}, own).out, runStats({"--csv-keys"}, old).out);
    EXPECT_EQ(runStats({"--csv"}, own).out, runStats({"--csv"}, old).out);
    EXPECT_EQ(runStats({"--merge", old}, own).out,
              "From " + old + " into " + own + ": 0 exercises added, 4 were there already.\n");

    std::string migrated = directory.file("migrated.sqlite3");
    test::loadSqlFixture("journal-v1.sql", migrated);
    // Setting a name is used here for its side effect, the migration. The merge that follows finds
    // all four exercises present only if migrating a version 1 exercise and reading it for a merge
    // identify it in the same way.
    ASSERT_EQ(runStats({"--name", "Ana"}, migrated).exitCode, 0);
    std::string again = directory.file("again.sqlite3");
    test::loadSqlFixture("journal-v1.sql", again);
    EXPECT_EQ(
        runStats({"--merge", again}, migrated).out,
        "From " + again + " into " + migrated + ": 0 exercises added, 4 were there already.\n");
}

// One file that a merge must refuse: what labels the trace and names the file, make writes it at
// the given path, and said is the part of the message between the path and "; nothing was merged".
struct Refused {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* said;
};

// The connection is a temporary that ends with the statement, so none is left open when the test
// reads the file's bytes or runs the command.
void executeOn(const std::string& path, const std::string& sql) {
    Database(Database::open(path, Database::Access::readWrite, timeout)).execute(sql);
}

const Refused refusedFiles[] = {
    {"not a database", [](const std::string& p) { test::writeBytes(p, std::string(3000, 'x')); },
     "is not a SQLite database"},
    {"another program's",
     [](const std::string& p) {
         // SQLite takes an empty file for an empty database, so the statements below can create
         // their table in it.
         test::writeBytes(p, "");
         executeOn(p, "CREATE TABLE addresses (name TEXT); INSERT INTO addresses VALUES ('Ana')");
     },
     "is a SQLite database of another program"},
    {"newer",
     [](const std::string& p) {
         test::loadSqlFixture("journal-v1.sql", p);
         // The tables stay those of version 1, so the version number alone must cause the refusal.
         executeOn(p, "PRAGMA user_version = 9");
     },
     "was written by a newer TASTO (journal version 9, this program knows 2)"},
    {"a kind it does not know",
     [](const std::string& p) {
         test::loadSqlFixture("journal-v1.sql", p);
         // The other three exercises stay readable, so one bad row is enough to refuse the whole
         // file.
         executeOn(p, "UPDATE exercises SET kind = 'dance' WHERE id = 3");
     },
     "is damaged (exercise 3 has a kind this program does not know)"},
    {"a blob it cannot read",
     [](const std::string& p) {
         test::loadSqlFixture("journal-v1.sql", p);
         // Two numbers, 0x20 and 8, where an entry begins with a character and five figures: the
         // blob ends in the middle of its first entry.
         executeOn(p, "UPDATE exercises SET characters = X'2008' WHERE id = 2");
     },
     "is damaged (exercise 2 has per-character figures this program cannot read)"},
    {"text for a count",
     [](const std::string& p) {
         test::loadSqlFixture("journal-v1.sql", p);
         // An ordinary SQLite column declared for integers still stores text that is no number, so
         // the wrong type shows up only when the row is read.
         executeOn(p, "UPDATE exercises SET keys = 'many' WHERE id = 4");
     },
     "is damaged (a field holds a value of the wrong type)"},
    {"its columns missing",
     [](const std::string& p) {
         test::loadSqlFixture("journal-v1.sql", p);
         // The file still claims version 1, so the loss is noticed when the column is asked for,
         // and SQLite's own reason is passed on in the message.
         executeOn(p, "ALTER TABLE exercises DROP COLUMN rating");
     },
     "is damaged (its tables are not those of a journal (SQLite says: no such column: rating))"},
};

TEST(StatsMerge, RefusesAFileThatIsNoJournalOrIsDamagedAndChangesNothing) {
    TempDirectory directory;
    std::string own = journalOf(directory, "own.sqlite3", firstMoment);
    std::string ownBytes = fileBytes(own);
    for (const Refused& file : refusedFiles) {
        SCOPED_TRACE(file.what);
        // The label becomes part of the file name, so these paths hold blanks and one of them an
        // apostrophe, which the command must cope with as well.
        std::string path = directory.file(std::string(file.what) + ".sqlite3");
        file.make(path);
        // Taken after make has finished, so the comparison below covers the merge alone.
        std::string bytes = fileBytes(path);
        test::StatsRun run = runStats({"--merge", path}, own);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "tasto stats: the journal " + path + " " + file.said + "; nothing was merged\n");
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(fileBytes(path) == bytes);
        EXPECT_EQ(rowCount(own), 2);
    }
    test::StatsRun missing = runStats({"--merge", directory.file("missing.sqlite3")}, own);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "tasto stats: there is no file " + directory.file("missing.sqlite3") +
                               "; nothing was merged\n");
}

TEST(StatsForget, ErasesEverythingOnlyWhenToldTo) {
    TempDirectory directory;
    std::string path = journalOf(directory, "journal.sqlite3", firstMoment);
    ASSERT_EQ(runStats({"--name", "Ana"}, path).exitCode, 0);

    // Without an ask function there is no one to answer, so the command must refuse instead of
    // taking silence for consent.
    test::StatsRun unasked = runStats({"--forget"}, path);
    EXPECT_EQ(unasked.exitCode, 2);
    EXPECT_EQ(unasked.err, "tasto stats: --forget erases every exercise in " + path +
                               "; add --yes to erase them where no one can be asked\n");
    std::string asked;
    test::StatsRun declined =
        runStats({"--forget"}, path, false, "", [&](std::string_view question) {
            // Copied into a string, since the view may not outlive the call.
            asked = question;
            return std::string("no");
        });
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_EQ(declined.out, "Nothing was erased.\n");
    EXPECT_EQ(asked, "Erase every exercise in " + path +
                         " and the learner's name? It cannot be undone. [yes/no] ");
    EXPECT_EQ(rowCount(path), 2);
    EXPECT_EQ(nameIn(path), "Ana");

    // The answer is taken in Croatian too, whatever its capitals, and with the blank before it and
    // the CR after it that a terminal may leave.
    test::StatsRun agreed = runStats({"--forget"}, path, false, "",
                                     [](std::string_view) { return std::string(" Da\r"); });
    EXPECT_EQ(agreed.exitCode, 0) << agreed.err;
    EXPECT_EQ(agreed.out, "2 exercises erased from " + path + ".\n");
    EXPECT_EQ(rowCount(path), 0);
    EXPECT_EQ(nameIn(path), "");
    // Nothing of what was erased is left in the file.
    EXPECT_EQ(fileBytes(path).find("Samo mala slova"), std::string::npos);
    // In WAL mode, pages may still lie in the -wal file beside the database. That file need not
    // exist, so its presence is tested before it is read.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal") &&
                 fileBytes(path + "-wal").find("Samo mala slova") != std::string::npos);

    test::writeJournal(path, {{firstMoment, test::sampleDrill()}});
    // With --yes no question is needed, so this run succeeds without an ask function.
    test::StatsRun yes = runStats({"--forget", "--yes"}, path);
    EXPECT_EQ(yes.exitCode, 0);
    EXPECT_EQ(rowCount(path), 0);
    // The journal keeps being written after it.
    test::writeJournal(path, {{firstMoment, test::sampleDrill()}});
    EXPECT_EQ(rowCount(path), 1);
}

TEST(StatsForget, MakesNothingWhereThereIsNoJournal) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    test::StatsRun run = runStats({"--forget", "--yes"}, path);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "There is no journal " + path + ": there is nothing to erase.\n");
    // Opening the journal in order to erase it must not create it.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tasto
