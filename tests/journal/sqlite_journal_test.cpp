/*
 * Puts a SQLite journal of typing exercises through its normal life and its failures, judging it
 * by what it leaves outside itself: the rows, the file's bytes and mode, the names beside it and
 * the text of its report. Most tests record sample exercises in a temporary directory and then
 * read the result through a second connection or as raw bytes. closedJournal supplies a finished
 * journal, damagedAt spoils a page of one, and the table of untouchable files draws on both. Where
 * the test process itself could be hung or limited, the journal runs in a forked child whose exit
 * status carries the verdict. With a lock held, the order of calls matters: record keeps,
 * writeKept retries, finish gives up, report tells.
 */
#include "journal/sqlite_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "journal/character_stats_codec.h"
#include "journal/journal_location.h"
#include "journal/pair_stats_codec.h"
#include "journal_fixtures.h"
#include "support/held_lock.h"

namespace tasto {
namespace {

using test::fileBytes;
using test::HeldLock;
using test::rowCount;
using test::TempDirectory;

// 2026-12-22 09:15:04 UTC.
const auto fixedMoment = std::chrono::system_clock::from_time_t(1'797'930'904);

// The clock stands still, so finish times can be compared as exact strings; the other options keep
// their defaults.
JournalOptions fixedClock() {
    JournalOptions options;
    options.now = [] { return fixedMoment; };
    return options;
}

// Local time an hour east of UTC, without leaning on the zone database.
class LocalTimeZone {
public:
    // TZ belongs to the whole process, and tzset makes the C library read it anew. The object
    // therefore has to live as long as local times are wanted.
    explicit LocalTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts the earlier zone back, or removes the variable where none was saved, so that later
    // tests in this process do not inherit this one's zone.
    ~LocalTimeZone() {
        if (saved_.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", saved_.c_str(), 1);
        ::tzset();
    }

private:
    // A copy, since the text getenv points to may change once setenv replaces the variable. Empty
    // means there is nothing to put back.
    std::string saved_;
};

// Gives the permission bits with setuid, setgid and sticky, without the file's type, and follows
// links. If stat fails the test is marked failed and the zeroed struct gives mode 0.
unsigned modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(SqliteJournal, KeepsTheFiguresAsTheScreenShowedThem) {
    // POSIX counts zones westward, so "XYZ-1" is an hour east of UTC: 09:15:04Z becomes
    // 10:15:04+01:00 below.
    LocalTimeZone zone("XYZ-1");
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    {
        SqliteJournal journal({path, false}, fixedClock());
        journal.record(test::sampleDrill());
        journal.record(test::sampleSpeedTest());
        EXPECT_EQ(journal.report(), "");
    }
    // The journal is closed by now, so this separate read-only connection sees what the file holds
    // and not what the journal remembers.
    Database database = Database::open(path, Database::Access::readOnly, std::chrono::seconds(1));
    // The checks below name columns by their place in this list, counted from 0: characters is 10,
    // pairs 12, identity 13. A column put in midway shifts all that follow it.
    Statement rows = database.prepare(
        "SELECT finished_utc, finished_local, kind, detail, keys, errors, duration_s, "
        "keys_per_minute, words_per_minute, rating, characters, keystrokes, pairs, identity, "
        "recorded_version FROM exercises ORDER BY id");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), "2026-12-22T09:15:04Z");
    EXPECT_EQ(rows.text(1), "2026-12-22T10:15:04+01:00");
    EXPECT_EQ(rows.text(2), "drill");
    EXPECT_EQ(rows.text(3), "Samo mala slova");
    EXPECT_EQ(rows.integer(4), 35);
    EXPECT_EQ(rows.integer(5), 5);
    EXPECT_EQ(rows.integer(6), 12);
    // 35 keys in 12 seconds make 35 * 60 / 12 = 175 a minute, and at five keys to the word 175 / 5
    // = 35 words. That this equals the key count in column 4 is chance.
    EXPECT_EQ(rows.integer(7), 175);
    EXPECT_EQ(rows.integer(8), 35);
    EXPECT_EQ(rows.text(9), "Vrlo dobar rezultat !");
    EXPECT_EQ(rows.integer(11), 39);
    EXPECT_EQ(rows.integer(14), 2);
    // Copied, because SQLite's text for a column lasts only until the next step, and this is
    // compared with the second row's identity further down.
    std::string firstIdentity(rows.text(13));
    EXPECT_EQ(firstIdentity.size(), 32u);
    EXPECT_EQ(firstIdentity.find_first_not_of("0123456789abcdef"), std::string::npos);
    StoredCharacters stored;
    // An ASSERT, as are the size checks: the lines after them index into the decoded vectors.
    ASSERT_TRUE(decodeCharacters(rows.blob(10), CharacterForm::second, stored));
    ASSERT_EQ(stored.characters.size(), 3u);
    // In the order of the characters: the blank, s, č.
    EXPECT_EQ(stored.characters[0].character, U' ');
    const StoredCharacter& s = stored.characters[1];
    EXPECT_EQ(s.character, U's');
    EXPECT_EQ(s.missed, 1);
    ASSERT_EQ(s.typedInsteadCount, 1u);
    EXPECT_EQ(stored.typedInstead(s)[0].key, storedExtendedKeyBase + 75);
    const StoredCharacter& c = stored.characters[2];
    EXPECT_EQ(c.character, U'č');
    EXPECT_EQ(c.expected, 4);
    // Three misses fell on two occurrences, so one occurrence was missed more than once; the two
    // figures must not be swapped or merged.
    EXPECT_EQ(c.missed, 3);
    EXPECT_EQ(c.missedOccurrences, 2);
    EXPECT_EQ(c.msToTypeRight, 2900);
    ASSERT_EQ(c.typedInsteadCount, 2u);
    EXPECT_EQ(stored.typedInstead(c)[0].key, U'c');
    EXPECT_EQ(stored.typedInstead(c)[1].key, U'ć');
    EXPECT_EQ(stored.typedInstead(c)[1].count, 2);
    std::vector<StoredPair> pairs;
    ASSERT_TRUE(decodePairs(rows.blob(12), pairs));
    ASSERT_EQ(pairs.size(), 3u);
    // A pair is the character due together with the one before it. Here č after a blank has both
    // of the missed occurrences of č and 2400 of its 2900 ms.
    EXPECT_EQ(pairs[0].before, U' ');
    EXPECT_EQ(pairs[0].due, U'č');
    EXPECT_EQ(pairs[0].missedOccurrences, 2);
    EXPECT_EQ(pairs[0].msToTypeRight, 2400);

    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(2), "speed");
    // Null and not 0: a zero here could not be told from an exercise typed without errors.
    EXPECT_TRUE(rows.isNull(5));
    EXPECT_TRUE(rows.isNull(9));
    EXPECT_TRUE(rows.blob(10).empty());
    EXPECT_EQ(rows.integer(11), 119);
    EXPECT_TRUE(rows.blob(12).empty());
    // Both records carry the same frozen moment, so the identity cannot come from the time alone.
    EXPECT_NE(rows.text(13), firstIdentity);
    EXPECT_FALSE(rows.step());
}

TEST(JournalLocation, FollowsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<JournalLocation> expected;
    };
    // TASTO_JOURNAL wins over XDG_DATA_HOME, which wins over HOME. Directories may be made only
    // for the two default places, not for a file the user named. "off" gives no location at all,
    // whereas an environment with nothing in it gives a location with an empty path.
    const Case cases[] = {
        {{{"HOME", "/home/ana"}},
         JournalLocation{"/home/ana/.local/share/tasto/journal.sqlite3", true}},
        {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data"}},
         JournalLocation{"/data/tasto/journal.sqlite3", true}},
        // A relative data directory is not valid.
        {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "data"}},
         JournalLocation{"/home/ana/.local/share/tasto/journal.sqlite3", true}},
        {{{"HOME", "/home/ana"}, {"TASTO_JOURNAL", "/tmp/ivo.sqlite3"}},
         JournalLocation{"/tmp/ivo.sqlite3", false}},
        {{{"HOME", "/home/ana"}, {"TASTO_JOURNAL", "off"}}, std::nullopt},
        {{}, JournalLocation{"", false}},
    };
    for (const Case& c : cases) {
        // An unset variable is answered with an empty string, and the test process's own
        // environment plays no part.
        auto location = journalLocation([&](const std::string& name) {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        });
        // Once both are known to agree on having a value, leaving the loop early on an empty
        // location also keeps c.expected from being read while empty.
        ASSERT_EQ(location.has_value(), c.expected.has_value());
        if (!location) continue;
        EXPECT_EQ(location->path, c.expected->path);
        EXPECT_EQ(location->makeDirectories, c.expected->makeDirectories);
    }
}

TEST(SqliteJournal, MakesItsFileAndDirectoriesForTheOwnerAlone) {
    TempDirectory home;
    std::string data = (home.path() / ".local/share").string();
    std::string path = data + "/tasto/journal.sqlite3";
    // With no mask the modes seen are those the journal asks for. Under a mask of 077 a file asked
    // for as 0666 would come out as 0600 and pass. The mask is the process's own, so it is put
    // back after the block.
    mode_t oldMask = ::umask(0);
    {
        SqliteJournal journal({path, true});
        // Nothing is made before an exercise is recorded.
        EXPECT_FALSE(std::filesystem::exists(home.path() / ".local"));
        journal.record(test::sampleDrill());
        EXPECT_EQ(journal.report(), "");
        EXPECT_EQ(modeOf(path), 0600u);
        // Checked while the journal is still open, since SQLite deletes the log when the last
        // connection closes.
        EXPECT_EQ(modeOf(path + "-wal"), 0600u);
        for (const std::string& directory :
             {home.path().string() + "/.local", data, data + "/tasto"})
            EXPECT_EQ(modeOf(directory), 0700u) << directory;
    }
    ::umask(oldMask);
    EXPECT_EQ(rowCount(path), 1);
}

// With makeDirectories false the missing directory must stay missing, and the failure comes out
// through the report rather than out of record.
TEST(SqliteJournal, NamedFileNeedsADirectoryThatExists) {
    TempDirectory directory;
    std::string path = directory.file("missing/journal.sqlite3");
    SqliteJournal journal({path, false});
    journal.record(test::sampleDrill());
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "missing"));
    EXPECT_EQ(journal.report(), "tasto: 1 exercise was not recorded: the journal " + path +
                                    " cannot be opened (cannot create it; the system says: No "
                                    "such file or directory)");
}

// A journal of `count` exercises, as a closed program leaves it: everything in the main
// file and no write-ahead log beside it.
std::string closedJournal(const TempDirectory& directory, int count = 40) {
    std::string path = directory.file("journal.sqlite3");
    // Destroyed on return. Closing the last connection folds the log into the main file, which the
    // tests that overwrite or compare bytes depend on.
    SqliteJournal journal({path, false});
    for (int i = 0; i < count; ++i) journal.record(test::sampleDrill());
    return path;
}

// Pages count from 1, so page 4 begins at byte 4096 * 3 = 12288. The 300 exercises make the file
// long enough to hold the page; replace would throw for a start past the end. 0x5a is no valid
// type for a b-tree page, so SQLite's check stops at it.
std::string damagedAt(const TempDirectory& directory, int page) {
    std::string path = closedJournal(directory, 300);
    std::string bytes = fileBytes(path);
    bytes.replace(4096 * static_cast<std::size_t>(page - 1), 4096, std::string(4096, '\x5a'));
    test::writeBytes(path, bytes);
    return path;
}

// Runs `child` in a process of its own and gives its exit status.
int inChildProcess(const std::function<int()>& child) {
    pid_t pid = ::fork();
    // _exit skips the exit handlers and the buffers copied from the parent, and keeps the child
    // from returning into the remaining tests. A gtest failure noted in the child would be lost,
    // so the child must return its verdict, in the range of an exit status.
    if (pid == 0) ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal is kept apart from the small codes the children return: SIGALRM, 14 on
    // Linux, gives 114.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A file the journal must refuse. `make` builds it in a fresh directory and gives its path; `said`
// is all that the report says after that path and a blank.
struct Untouchable {
    const char* name;
    std::function<std::string(const TempDirectory&)> make;
    const char* said;
};

// Each `make` has to close its connections before it returns, so that no log is left beside the
// file; the test asserts this before it begins.
const Untouchable untouchables[] = {
    {"not a database",
     [](const TempDirectory& d) {
         std::string path = d.file("journal.sqlite3");
         // A SQLite file begins with a fixed header text, which a run of x does not match.
         test::writeBytes(path, std::string(3000, 'x'));
         return path;
     },
     "is not a SQLite database; it is left as it was"},
    // The second page is the root of the exercises' table, which every write reads.
    {"damaged at the root", [](const TempDirectory& d) { return damagedAt(d, 2); },
     "is damaged (SQLite's check found: Page 2: btreeInitPage() returns error code 11); it "
     "is left as it was"},
    // An early leaf of the table, which no new row goes near.
    {"damaged in an old row", [](const TempDirectory& d) { return damagedAt(d, 4); },
     "is damaged (SQLite's check found: Page 4: btreeInitPage() returns error code 11); it "
     "is left as it was"},
    {"newer",
     [](const TempDirectory& d) {
         std::string path = closedJournal(d);
         Database database =
             Database::open(path, Database::Access::readWrite, std::chrono::seconds(1));
         // Leaving the write-ahead mode is recorded in the file, so this case differs from the
         // later "newer" one, whose file stays in that mode.
         database.execute("PRAGMA journal_mode = DELETE; PRAGMA user_version = 7");
         return path;
     },
     "was written by a newer TASTO (journal version 7, this program knows 2); it is left as "
     "it was"},
    {"another program's",
     [](const TempDirectory& d) {
         std::string path = d.file("journal.sqlite3");
         // SQLite takes an empty file for a database with no pages yet, so the connection below
         // can fill it.
         test::writeBytes(path, "");
         Database database =
             Database::open(path, Database::Access::readWrite, std::chrono::seconds(1));
         database.execute(
             "CREATE TABLE addresses (name TEXT); INSERT INTO addresses "
             "VALUES ('Ana')");
         return path;
     },
     "is a SQLite database of another program; it is left as it was"},
    // In the write-ahead log's mode, where a mere look with SQLite makes its index and an
    // empty log beside the file.
    {"newer, with a write-ahead log",
     [](const TempDirectory& d) {
         std::string path = closedJournal(d);
         // The temporary connection closes at the end of the statement. That moves the new version
         // from the log into the file and removes the log, while the file itself stays marked for
         // write-ahead mode.
         Database(Database::open(path, Database::Access::readWrite, std::chrono::seconds(1)))
             .execute("PRAGMA user_version = 7");
         return path;
     },
     "was written by a newer TASTO (journal version 7, this program knows 2); it is left as "
     "it was"},
    {"another program's, with a write-ahead log",
     [](const TempDirectory& d) {
         std::string path = d.file("journal.sqlite3");
         test::writeBytes(path, "");
         Database(Database::open(path, Database::Access::readWrite, std::chrono::seconds(1)))
             .execute("PRAGMA journal_mode = WAL; CREATE TABLE addresses (name TEXT)");
         return path;
     },
     "is a SQLite database of another program; it is left as it was"},
    // The right header over tables that are not the journal's: never switched to the
    // write-ahead log before the insert would fail.
    {"a journal's header, other columns",
     [](const TempDirectory& d) {
         std::string path = d.file("journal.sqlite3");
         test::writeBytes(path, "");
         ::chmod(path.c_str(), 0600);
         // Version 2 is the one the program knows, so the version does not give this file away;
         // only the tables' columns do.
         Database(Database::open(path, Database::Access::readWrite, std::chrono::seconds(1)))
             .execute(
                 "PRAGMA application_id = 1413567316; PRAGMA user_version = 2;"
                 "CREATE TABLE exercises (id INTEGER PRIMARY KEY, done TEXT);"
                 "CREATE TABLE learner (name TEXT)");
         return path;
     },
     "is damaged (its tables are not those of its version); it is left as it was"},
    {"an empty file it did not make",
     [](const TempDirectory& d) {
         // Only the mode speaks against this file: the journal makes its own as 0600, and this one
         // is 0644.
         std::string path = d.file("journal.sqlite3");
         test::writeBytes(path, "");
         ::chmod(path.c_str(), 0644);
         return path;
     },
     "is not TASTO's to take (an empty file TASTO did not make); it is left as it was"},
    {"an empty file of two names",
     [](const TempDirectory& d) {
         std::string path = d.file("journal.sqlite3");
         test::writeBytes(path, "");
         ::chmod(path.c_str(), 0600);
         // Mode and owner would pass here; the second name is what marks the file as not made by
         // the journal.
         std::filesystem::create_hard_link(path, d.file("other-name"));
         return path;
     },
     "is not TASTO's to take (an empty file TASTO did not make); it is left as it was"},
    {"a link to nothing",
     [](const TempDirectory& d) {
         // Creating a file through such a link would make "missing" appear in the directory, which
         // the comparison of names would catch.
         std::string path = d.file("journal.sqlite3");
         std::filesystem::create_symlink(d.file("missing"), path);
         return path;
     },
     "cannot be opened (it is a link to a file that is not there)"},
    {"a FIFO",
     [](const TempDirectory& d) {
         // A plain open of a FIFO for reading blocks until something opens it for writing, which
         // is why the test sets an alarm.
         std::string path = d.file("journal.sqlite3");
         ::mkfifo(path.c_str(), 0600);
         return path;
     },
     "cannot be opened (it is not a regular file)"},
};

// The names in a directory, so that nothing made beside a file goes unseen.
std::set<std::string> namesIn(const std::filesystem::path& directory) {
    // A set, since directory_iterator gives the entries in no fixed order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// Looks at the name itself and does not follow a link.
bool isFifo(const std::string& path) {
    return std::filesystem::is_fifo(std::filesystem::symlink_status(path));
}

TEST(SqliteJournal, LeavesAFileItMustNotWriteByteForByte) {
    for (const Untouchable& file : untouchables) {
        SCOPED_TRACE(file.name);
        TempDirectory directory;
        std::string path = file.make(directory);
        std::set<std::string> names = namesIn(directory.path());
        // A log left over from `make` could be folded in by merely opening the file, and the bytes
        // would change for a reason the test does not mean.
        ASSERT_EQ(names.count("journal.sqlite3-wal"), 0u);
        // A FIFO is never read: the test would wait on it.
        std::string before = isFifo(path) ? "" : fileBytes(path);
        // In a process of its own, which a FIFO that blocked would keep from ending.
        int said = inChildProcess([&] {
            ::alarm(20);
            // Two exercises are recorded so that the second is shown to be refused as well and the
            // report counts both under one reason.
            SqliteJournal journal({path, false});
            journal.record(test::sampleDrill());
            journal.record(test::sampleSpeedTest());
            return journal.report() == "tasto: 2 exercises were not recorded: the journal " + path +
                                           " " + file.said
                       ? 0
                       : 1;
        });
        EXPECT_EQ(said, 0);
        // Catches a log, an index or a link's target made beside the file even where the file's
        // own bytes are unchanged.
        EXPECT_EQ(namesIn(directory.path()), names);
        // Compared whole, without printing kilobytes of a database when they differ.
        if (!isFifo(path)) {
            EXPECT_TRUE(fileBytes(path) == before);
        }
    }
}

// Owners other than the user can be made only by the superuser.
TEST(SqliteJournal, LeavesAnotherUsersFileAlone) {
    // The superuser may write any file whatever its mode, so a refusal below comes from the check
    // of the owner and not from the system's permissions.
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t nobody = 65534;
    TempDirectory directory;
    std::string empty = directory.file("empty.sqlite3");
    test::writeBytes(empty, "");
    ::chmod(empty.c_str(), 0600);
    ASSERT_EQ(::chown(empty.c_str(), nobody, nobody), 0);
    // A real journal, closed before it is given away, so nothing but its owner is wrong.
    std::string theirs = directory.file("theirs.sqlite3");
    {
        SqliteJournal journal({theirs, false});
        journal.record(test::sampleDrill());
    }
    ASSERT_EQ(::chown(theirs.c_str(), nobody, nobody), 0);
    std::string link = directory.file("link.sqlite3");
    std::filesystem::create_symlink(theirs, link);
    // The empty file has mode 0600 and a single name, as one the journal made would have; again
    // only the owner differs.
    const std::pair<std::string, std::string> cases[] = {
        {empty, "is not TASTO's to take (an empty file TASTO did not make)"},
        {link, "is not TASTO's to take (it is a link to another user's file)"},
    };
    for (const auto& [path, said] : cases) {
        std::set<std::string> names = namesIn(directory.path());
        std::string before = fileBytes(path);
        SqliteJournal journal({path, false});
        journal.record(test::sampleDrill());
        EXPECT_EQ(journal.report(), "tasto: 1 exercise was not recorded: the journal " + path +
                                        " " + said + "; it is left as it was");
        EXPECT_TRUE(fileBytes(path) == before);
        EXPECT_EQ(namesIn(directory.path()), names);
    }
}

// A link to the user's own journal is the journal.
TEST(SqliteJournal, WritesThroughALinkToTheUsersOwnJournal) {
    TempDirectory directory;
    std::string journalPath = closedJournal(directory, 1);
    std::string link = directory.file("link.sqlite3");
    std::filesystem::create_symlink(journalPath, link);
    SqliteJournal journal({link, false});
    journal.record(test::sampleDrill());
    EXPECT_EQ(journal.report(), "");
    // Counted in the target and not through the link: the one row already there and the new one.
    EXPECT_EQ(rowCount(journalPath), 2);
}

// The record is kept in memory at once, with the moment it finished, and written at the
// next chance; nothing is said of it since nothing was lost.
TEST(SqliteJournal, NeverWaitsOnALockAndWritesTheRecordAtTheNextChance) {
    TempDirectory directory;
    std::string path = closedJournal(directory);
    // One moment for each of the three records. `at` throws on a fourth reading, so the clock may
    // be read just once for each exercise and not again when a kept one is written.
    std::vector<std::chrono::system_clock::time_point> moments = {
        fixedMoment, fixedMoment + std::chrono::minutes(5), fixedMoment + std::chrono::hours(1)};
    std::size_t next = 0;
    JournalOptions options;
    options.now = [&] { return moments.at(next++); };
    SqliteJournal journal({path, false}, options);
    HeldLock lock(path);
    journal.record(test::sampleDrill());
    // While something is still kept, writeKept gives the time to wait before the next try; once
    // nothing is left it gives nullopt, as after the release below.
    EXPECT_EQ(journal.writeKept(), options.retryAfter);
    // The next exercise finds it still locked: both are kept, in order.
    journal.record(test::sampleSpeedTest());
    EXPECT_EQ(journal.report(), "");
    lock.release();
    EXPECT_EQ(journal.writeKept(), std::nullopt);
    EXPECT_EQ(rowCount(path), 42);
    Database database = Database::open(path, Database::Access::readOnly, std::chrono::seconds(1));
    // closedJournal wrote ids 1 to 40, so only the two kept records remain, in the order in which
    // they were recorded.
    Statement rows =
        database.prepare("SELECT kind, finished_utc FROM exercises WHERE id > 40 ORDER BY id");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), "drill");
    EXPECT_EQ(rows.text(1), "2026-12-22T09:15:04Z");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), "speed");
    // Five minutes after the first: the time of finishing, not the later time at which the lock
    // was gone.
    EXPECT_EQ(rows.text(1), "2026-12-22T09:20:04Z");
    // The next one goes in at once.
    journal.record(test::sampleDrill());
    EXPECT_EQ(rowCount(path), 43);
    EXPECT_EQ(journal.report(), "");
}

// At the program's end the records kept wait up to the busy timeout; a lock held longer
// loses them, and only then is it said.
TEST(SqliteJournal, GivesUpWhatItKeptOnlyAtTheEndAndSaysSo) {
    TempDirectory directory;
    std::string path = closedJournal(directory);
    JournalOptions quick;
    // Short, so that the test does not wait out the default; the same figure appears in the
    // report.
    quick.busyTimeout = std::chrono::milliseconds(50);
    SqliteJournal journal({path, false}, quick);
    HeldLock lock(path);
    journal.record(test::sampleDrill());
    journal.record(test::sampleDrill());
    journal.finish();
    EXPECT_EQ(journal.report(), "tasto: 2 exercises were not recorded: the journal " + path +
                                    " was kept locked by another program for more than 50 ms");
    lock.release();
    journal.record(test::sampleDrill());
    // 40 and the new one. The two given up at finish are gone for good and do not slip in once the
    // lock is free.
    EXPECT_EQ(rowCount(path), 41);

    // A lock let go within the busy timeout loses nothing.
    SqliteJournal patient({path, false});
    HeldLock briefly(path);
    patient.record(test::sampleDrill());
    // finish blocks this thread, so another has to release the lock. It does so after 100 ms,
    // which the default timeout must outlast, and is joined before the results are read.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        briefly.release();
    });
    patient.finish();
    letGo.join();
    EXPECT_EQ(patient.report(), "");
    EXPECT_EQ(rowCount(path), 42);
}

TEST(SqliteJournal, TwoWindowsAtOnceBothKeepTheirResults) {
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    // Each window opens its journal after the fork, since a SQLite connection must not be carried
    // into a child process.
    auto window = [&] {
        SqliteJournal journal({path, false});
        for (int i = 0; i < 150; ++i) journal.record(test::sampleDrill());
        return journal.report().empty() ? 0 : 1;
    };
    // Both start on a journal that does not exist yet, so both race to make it as well.
    pid_t first = ::fork();
    if (first == 0) ::_exit(window());
    // The first child is still free to run meanwhile: inChildProcess waits for its own child only,
    // and the first is collected afterwards.
    int second = inChildProcess(window);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(rowCount(path), 300);
}

// The system refuses the write as a full disk would, but with EFBIG, which SQLite calls an
// I/O error rather than a full disk (ENOSPC); the way out is the same.
TEST(SqliteJournal, RefusedWriteRollsBackAndSaysSo) {
    TempDirectory directory;
    std::string path = closedJournal(directory);
    // A lowered hard limit cannot be raised again by an ordinary user and would bind all later
    // tests, so it is set in a child. Exit status 2 means the preparation failed, 3 that the
    // report was wrong.
    int result = inChildProcess([&] {
        SqliteJournal journal({path, false});
        // This record makes the log exist, so that its size can be taken for the limit, and is the
        // 41st row that must survive.
        journal.record(test::sampleSpeedTest());
        if (!journal.report().empty()) return 2;
        // No file may grow past what it holds now.
        ::signal(SIGXFSZ, SIG_IGN);
        // By default SIGXFSZ would kill the process; ignored, it lets the write fail with EFBIG. A
        // frame of the log holds a whole page and a header, so not even one fits into the 100
        // bytes left.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max =
            static_cast<rlim_t>(std::filesystem::file_size(path + "-wal")) + 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ExerciseRecord large = test::sampleDrill();
        // 20000 characters fill several pages of 4096 bytes, so the transaction cannot fit under
        // the limit.
        large.detail = Text(20000, 'a');
        journal.record(large);
        std::string said = journal.report();
        return said == "tasto: 1 exercise was not recorded: the journal " + path +
                           " could not be written (SQLite says: disk I/O error)"
                   ? 0
                   : 3;
    });
    EXPECT_EQ(result, 0);
    // The 40 from before and the small one: nothing of the large record remains.
    EXPECT_EQ(rowCount(path), 41);
}

// Checks the wording alone, without a journal: SQLite's own text for a full disk is replaced, and
// the timeout passed in does not show in the message.
TEST(SqliteJournal, SaysAFullDiskInPlainWords) {
    JournalError full{faultOf(SQLITE_FULL), "database or disk is full"};
    EXPECT_EQ(describeJournalError(full, std::chrono::seconds(1)),
              "could not be written: the disk is full");
}

}  // namespace
}  // namespace tasto
