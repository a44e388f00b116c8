// The tutor's side of the journal's program, against programs that misbehave as the real
// one should not: whatever they do, the tutor goes on at once, says why the exercise was
// not recorded, and leaves no process behind.

#include "journal/program_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>

#include "journal/sqlite_journal.h"
#include "journal_fixtures.h"

namespace tasto {
namespace {

using namespace std::chrono_literals;

// A stand-in for the journal's program: a shell script.
std::string fakeProgram(const test::TempDirectory& directory, const std::string& script) {
    std::string path = directory.file("tasto-journal");
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    ::chmod(path.c_str(), 0700);
    return path;
}

TEST(ProgramJournal, AProgramThatMisbehavesLosesTheRecordAndSaysWhy) {
    struct Case {
        const char* name;
        const char* script;
        // After "could not be written (its program P"; empty where it was written.
        const char* said;
    };
    const Case cases[] = {
        {"answers the tutor does not understand", "echo hello", " answered \"hello\""},
        // Nothing of it reaches the terminal as a control sequence.
        {"answers with escapes", "printf '\\033[2Jgone\\n'", " answered \"?[2Jgone\""},
        {"is killed", "kill -9 $$", " was killed by signal 9 and said nothing"},
        {"fails", "echo 'no memory' >&2; exit 3", " ended with status 3 and said \"no memory\""},
        // Far more than a pipe holds, which the tutor reads while it waits.
        {"floods its output", "yes | head -c 1000000", " answered \"y\""},
        // The tutor does not stop at a program that took only part of its record.
        {"answers before it reads its input", "echo written", ""},
        // So that the terminal's signals to the tutor's group never stop it midway.
        {"runs in a process group of its own",
         "[ \"$(ps -o pgid= -p $$ | tr -d ' ')\" = \"$$\" ] && echo written || echo shared", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDirectory directory;
        std::string program = fakeProgram(directory, c.script);
        std::string path = directory.file("journal.sqlite3");
        ProgramJournal journal(program, {path, false});
        ExerciseRecord large = test::sampleDrill();
        large.detail = Text(300000, 'a');
        journal.record(large);
        std::string expected = *c.said ? "tasto: 1 exercise was not recorded: the journal " + path +
                                             " could not be written (its program " + program +
                                             c.said + ")"
                                       : "";
        EXPECT_EQ(journal.report(), expected);
    }
}

// Stopped once its time is up, and gone: the tutor never waits longer than it allows.
TEST(ProgramJournal, AProgramThatNeverAnswersIsStoppedInTime) {
    test::TempDirectory directory;
    std::string pidFile = directory.file("pid");
    std::string program = fakeProgram(directory, "echo $$ > " + pidFile + "; exec sleep 30");
    std::string path = directory.file("journal.sqlite3");
    ProgramJournal journal(program, {path, false}, {}, 300ms);
    auto start = std::chrono::steady_clock::now();
    journal.record(test::sampleDrill());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(journal.report(), "tasto: 1 exercise was not recorded: the journal " + path +
                                    " could not be written (its program " + program +
                                    " did not answer within 300 ms and was stopped)");
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// A failure that may pass is tried again with the next exercise.
TEST(ProgramJournal, TriesTheProgramAgainAfterAFailureThatMayPass) {
    test::TempDirectory directory;
    std::string count = directory.file("count");
    // Fails the first time, writes after.
    std::string program =
        fakeProgram(directory, "if [ -e " + count + " ]; then echo written; else : > " + count +
                                   "; exit 1; fi");
    ProgramJournal journal(program, {directory.file("journal.sqlite3"), false});
    journal.record(test::sampleDrill());
    journal.record(test::sampleDrill());
    std::string said = journal.report();
    EXPECT_NE(said.find("tasto: 1 exercise was not recorded"), std::string::npos) << said;
}

// The first record of a run has the journal checked whole, as the tutor's first write
// always did, though each record is a program of its own: a damaged page in an old row,
// which no new row goes near, is found, and the file is left as it was.
TEST(ProgramJournal, TheFirstRecordOfARunFindsAJournalDamagedAnywhere) {
    test::TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    {
        SqliteJournal earlier({path, false});
        for (int i = 0; i < 300; ++i) earlier.record(test::sampleDrill());
    }
    std::string bytes = test::fileBytes(path);
    bytes.replace(4096 * 3, 4096, std::string(4096, '\x5a'));
    test::writeBytes(path, bytes);
    ProgramJournal journal(TASTO_JOURNAL_PROGRAM, {path, false});
    journal.record(test::sampleDrill());
    EXPECT_EQ(journal.report(), "tasto: 1 exercise was not recorded: the journal " + path +
                                    " is damaged (SQLite's check found: Page 4: btreeInitPage() "
                                    "returns error code 11); it is left as it was");
    EXPECT_TRUE(test::fileBytes(path) == bytes);
}

}  // namespace
}  // namespace tasto
