// The journal of the built program, written by its own program: made where a user's data
// lives, for the owner alone, read back by `tasto stats`; a file it must not write left as
// it was and said so below the last screen; a lock held by another program waited out
// without keeping the learner waiting; nothing made when it is off, and a clear word when
// the journal's program is missing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tasto_screens.h"
#include "support/held_lock.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

PtyOptions withEnvironment(std::vector<std::string> settings) {
    PtyOptions options;
    options.environment = std::move(settings);
    return options;
}

unsigned modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// What `tasto stats` with the arguments writes on standard output, the journal named.
std::string statsOutput(const std::string& arguments, const std::string& environment,
                        const std::string& program = TASTO_BINARY) {
    std::string command = environment + " " + program + " stats " + arguments;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

TEST(JournalEndToEnd, KeptWhereTheUsersDataLivesForTheOwnerAloneAndReadBack) {
    WorkingDirectory dir;
    fs::path home = dir.path() / "home";
    fs::create_directory(home);
    std::string environment = "HOME=" + home.string() + " XDG_DATA_HOME= TASTO_JOURNAL=";
    {
        PtySession run(dir.path(), withEnvironment({"HOME=" + home.string(),
                                                    "XDG_DATA_HOME=", "TASTO_JOURNAL="}));
        practiseOneDrill(run);
    }
    fs::path journal = home / ".local/share/tasto/journal.sqlite3";
    ASSERT_TRUE(fs::exists(journal));
    EXPECT_EQ(modeOf(journal), 0600u);
    EXPECT_EQ(modeOf(journal.parent_path()), 0700u);
    std::string csv = statsOutput("--csv", "env " + environment);
    std::size_t header = csv.find("\r\n");
    ASSERT_NE(header, std::string::npos) << csv;
    std::string row = csv.substr(header + 2);
    EXPECT_NE(row.find(",drill,Samo mala slova,35,35,0,"), std::string::npos) << csv;
    EXPECT_EQ(std::count(row.begin(), row.end(), '\n'), 1) << csv;
}

TEST(JournalEndToEnd, AFileItMustNotWriteIsLeftAsItWasAndSaidSoBelowTheLastScreen) {
    WorkingDirectory dir;
    fs::path notes = dir.path() / "notes.txt";
    const std::string text(5000, 'x');
    std::ofstream(notes, std::ios::binary) << text;
    PtySession run(dir.path(), withEnvironment({"TASTO_JOURNAL=" + notes.string()}));
    practiseOneDrill(run);
    std::string said = "tasto: 1 exercise was not recorded: the journal " + notes.string() +
                       " is not a SQLite database; it is left as it was";
    // After the closing screen's clear, the one line and nothing after it.
    std::size_t at = run.output().rfind(said);
    ASSERT_NE(at, std::string::npos) << run.output().substr(run.output().size() - 300);
    EXPECT_EQ(run.output().substr(at + said.size()), "\r\n");
    std::ifstream in(notes, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == text);
}

// A key typed while the error signal sounds is read only after it, but kept with the time
// it came: the right key 150 ms after a wrong one took 150 ms, not the signal's 400.
TEST(JournalEndToEnd, AKeyTypedDuringTheErrorSignalKeepsTheTimeItCame) {
    WorkingDirectory dir;
    const fs::path journal = dir.path() / "dnevnik.sqlite3";
    PtySession run(dir.path(), withEnvironment({"TASTO_JOURNAL=" + journal.string()}));
    ASSERT_TRUE(run.waitUntil(titleShown)) << run.output();
    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    ASSERT_NO_FATAL_FAILURE(startLowercaseDrill(run));
    const std::string dealt = dealtLine(run);
    const std::string first = dealt.substr(0, 1);
    run.send("1");  // a digit is never dealt here: a wrong key, and the 400 ms signal
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    run.send(first);
    ASSERT_TRUE(run.waitUntil([&](const VtermScreen& s) { return s.text(5, 14, 1) == first; }));
    run.send(dealt.substr(1));
    ASSERT_TRUE(
        run.waitUntil([](const VtermScreen& s) { return s.shows("Broj grešaka:      1"); }));
    run.send("n");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));

    std::string csv = statsOutput("--csv-keys", "TASTO_JOURNAL=" + journal.string());
    long ms = -1;
    std::istringstream rows(csv);
    for (std::string row; std::getline(rows, row);) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
        if (fields.size() > 7 && fields[3] == first) ms = std::stol(fields[7]);
    }
    EXPECT_GE(ms, 140) << csv;
    EXPECT_LT(ms, 380) << "the signal's time was counted: " << csv;
}

// The rows of the journal, as `tasto stats --csv` lists them below its header.
long exercisesIn(const fs::path& journal) {
    std::string csv = statsOutput("--csv", "TASTO_JOURNAL=" + journal.string());
    return std::count(csv.begin(), csv.end(), '\n') - 1;
}

// A first drill makes the journal, then another program takes its lock before a second
// drill ends.
void secondDrillUnderALock(PtySession& run, std::optional<HeldLock>& lock,
                           const fs::path& journal) {
    ASSERT_TRUE(run.waitUntil(titleShown)) << run.output();
    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    ASSERT_NO_FATAL_FAILURE(typeDrillToItsResults(run));
    run.send("n");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    ASSERT_EQ(exercisesIn(journal), 1);
    lock.emplace(journal);
    ASSERT_NO_FATAL_FAILURE(typeDrillToItsResults(run));
}

TEST(JournalEndToEnd, AnExerciseThatFindsTheJournalLockedIsWrittenOnceTheLockGoes) {
    WorkingDirectory dir;
    const fs::path journal = dir.path() / "dnevnik.sqlite3";
    PtySession run(dir.path(), withEnvironment({"TASTO_JOURNAL=" + journal.string()}));
    std::optional<HeldLock> lock;
    ASSERT_NO_FATAL_FAILURE(secondDrillUnderALock(run, lock, journal));
    EXPECT_EQ(exercisesIn(journal), 1);
    lock.reset();
    // Written while the program waits for the answer to its question.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (exercisesIn(journal) < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(exercisesIn(journal), 2);
    ASSERT_NO_FATAL_FAILURE(leaveFromResults(run));
    EXPECT_EQ(run.output().find("not recorded"), std::string::npos);
}

TEST(JournalEndToEnd, ALockHeldPastTheEndLosesTheExerciseAndSaysSo) {
    WorkingDirectory dir;
    const fs::path journal = dir.path() / "dnevnik.sqlite3";
    PtySession run(dir.path(), withEnvironment({"TASTO_JOURNAL=" + journal.string()}));
    std::optional<HeldLock> lock;
    ASSERT_NO_FATAL_FAILURE(secondDrillUnderALock(run, lock, journal));
    ASSERT_NO_FATAL_FAILURE(leaveFromResults(run));
    std::string said = "tasto: 1 exercise was not recorded: the journal " + journal.string() +
                       " was kept locked by another program for more than 1000 ms";
    std::size_t at = run.output().rfind(said);
    ASSERT_NE(at, std::string::npos) << run.output().substr(run.output().size() - 300);
    EXPECT_EQ(run.output().substr(at + said.size()), "\r\n");
    lock.reset();
    EXPECT_EQ(exercisesIn(journal), 1);
}

// A tutor whose journal's program is not where an install puts it goes on with practice
// and says why nothing was kept; `tasto stats` says what it cannot run.
TEST(JournalEndToEnd, WithoutItsProgramTheJournalSaysWhatIsMissing) {
    WorkingDirectory dir;
    const fs::path bin = dir.path() / "prefix" / "bin";
    fs::create_directories(bin);
    fs::copy_file(TASTO_BINARY, bin / "tasto");
    const fs::path journal = dir.path() / "dnevnik.sqlite3";
    PtyOptions options = withEnvironment({"TASTO_JOURNAL=" + journal.string()});
    options.program = bin / "tasto";
    PtySession run(dir.path(), options);
    practiseOneDrill(run);
    const std::string program = (bin / "../libexec/tasto/tasto-journal").string();
    std::string said = "tasto: 1 exercise was not recorded: the journal " + journal.string() +
                       " cannot be opened (its program " + program +
                       " cannot be started: the system says: No such file or directory)";
    EXPECT_NE(run.output().rfind(said), std::string::npos)
        << run.output().substr(run.output().size() - 300);
    EXPECT_FALSE(fs::exists(journal));

    std::string command = (bin / "tasto").string() + " stats 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[512] = {};
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    int status = ::pclose(pipe);
    EXPECT_EQ(std::string(buffer, n),
              "tasto stats: cannot run " + program + ": No such file or directory\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

TEST(JournalEndToEnd, OffMakesNothing) {
    WorkingDirectory dir;
    fs::path home = dir.path() / "home";
    fs::create_directory(home);
    PtySession run(dir.path(), withEnvironment({"HOME=" + home.string(),
                                                "XDG_DATA_HOME=", "TASTO_JOURNAL=off"}));
    practiseOneDrill(run);
    EXPECT_TRUE(fs::is_empty(home));
}

}  // namespace
}  // namespace tasto::test
