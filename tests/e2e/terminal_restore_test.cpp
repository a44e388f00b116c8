// The terminal is given back on every way out, and the screen fits the terminal it has.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tasto_screens.h"

namespace tasto::test {
namespace {

// The modes a shell relies on are back as they were before the program started.
void expectModeRestored(const PtySession& run, const std::string& context) {
    termios now = run.mode();
    const termios& before = run.modeAtStart();
    EXPECT_EQ(now.c_lflag, before.c_lflag) << context;
    EXPECT_EQ(now.c_iflag, before.c_iflag) << context;
    EXPECT_EQ(now.c_oflag, before.c_oflag) << context;
    EXPECT_TRUE(now.c_lflag & ECHO) << context;
    EXPECT_TRUE(now.c_lflag & ICANON) << context;
    EXPECT_TRUE(run.screen().cursorVisible()) << context;
}

void expectRaw(const PtySession& run) {
    termios now = run.mode();
    EXPECT_FALSE(now.c_lflag & ECHO);
    EXPECT_FALSE(now.c_lflag & ICANON);
    EXPECT_FALSE(run.screen().cursorVisible());
}

// The program as a shell's job, which a stop stops until it is resumed.
PtyOptions asAJob();

TEST(TerminalRestore, EndSignalsAndCtrlCEndTheProgramAndGiveTheTerminalBack) {
    struct Way {
        const char* name;
        int signal;  // or 0 for Ctrl+C typed
        int exitCode;
    };
    const Way ways[] = {
        {"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP},
        {"SIGINT", SIGINT, 128 + SIGINT},    {"Ctrl+C", 0, 128 + SIGINT},
        {"SIGQUIT", SIGQUIT, 128 + SIGQUIT}, {"SIGPIPE", SIGPIPE, 128 + SIGPIPE},
        {"SIGUSR1", SIGUSR1, 128 + SIGUSR1}, {"SIGUSR2", SIGUSR2, 128 + SIGUSR2},
        {"SIGALRM", SIGALRM, 128 + SIGALRM}, {"SIGVTALRM", SIGVTALRM, 128 + SIGVTALRM},
        {"SIGPROF", SIGPROF, 128 + SIGPROF}, {"SIGXCPU", SIGXCPU, 128 + SIGXCPU},
        {"SIGXFSZ", SIGXFSZ, 128 + SIGXFSZ},
    };
    for (const Way& way : ways) {
        WorkingDirectory dir;
        PtySession run(dir.path());
        ASSERT_TRUE(run.waitUntil(titleShown)) << way.name;
        expectRaw(run);
        if (way.signal)
            run.signal(way.signal);
        else
            run.send("\x03");
        std::optional<int> status = run.waitForExit();
        ASSERT_TRUE(status) << way.name << " did not end the program";
        EXPECT_TRUE(exitedWith(status, way.exitCode)) << way.name << " " << *status;
        expectModeRestored(run, way.name);
        // The title screen stays; the prompt's row below it, the terminal having no more
        // rows, pushes it up by one.
        EXPECT_TRUE(titleShownAt(run.screen(), 0, -1)) << way.name;
        EXPECT_EQ(run.screen().cursorRow(), 25) << way.name;
        EXPECT_EQ(run.screen().cursorColumn(), 1) << way.name;
    }
}

// A second end signal while the first is still on its way to ending the program ends it at
// once, by the second's number, with the terminal given back. Both come while the program
// is stopped, so that they reach it together when it goes on: Linux takes SIGHUP first and
// then SIGTERM, each handler's frame on the one before, so SIGTERM's handler runs first and
// SIGHUP's is the second.
TEST(TerminalRestore, ASecondEndSignalEndsTheProgramAtOnceByItsOwnNumber) {
    WorkingDirectory dir;
    PtySession run(dir.path(), asAJob());
    ASSERT_TRUE(run.waitUntil(titleShown));
    run.signal(SIGSTOP);
    ASSERT_TRUE(run.waitForStop());
    run.signal(SIGTERM);
    run.signal(SIGHUP);
    run.resume();
    std::optional<int> status = run.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(exitedWith(status, 128 + SIGHUP)) << *status;
    expectModeRestored(run, "two signals");
}

TEST(TerminalRestore, KeysStillComingAtTheEndNeverReachTheShell) {
    std::string paste;
    for (int line = 0; line < 8000; ++line) paste += "echo leaked\r";
    for (bool interrupted : {true, false}) {
        WorkingDirectory dir;
        PtySession run(dir.path());
        ASSERT_TRUE(run.waitUntil(titleShown));
        if (interrupted) {
            // Ctrl+C, and a paste that follows it.
            run.sendWhileRunning("\x03" + paste);
        } else {
            run.send("\x1b");
            ASSERT_TRUE(run.waitUntil([](const VtermScreen& s) {
                return s.text(1, 25, 80).find("Pritisnite bilo koju tipku") != std::string::npos;
            }));
            // The key that ends the closing screen, pasted with more.
            run.sendWhileRunning("x" + paste);
        }
        std::optional<int> status = run.waitForExit();
        ASSERT_TRUE(status) << interrupted;
        EXPECT_TRUE(exitedWith(status, interrupted ? 130 : 0)) << *status;
        std::string queued = run.queuedInput();
        EXPECT_EQ(queued.size(), 0u) << interrupted << ": bytes for the shell";
    }
}

PtyOptions asAJob() {
    PtyOptions options;
    options.jobControl = true;
    return options;
}

// The cells the program left, as `rows` of text from the top: what the test finds again
// after the program repainted.
std::vector<std::string> rowsOf(const VtermScreen& s) {
    std::vector<std::string> rows;
    for (int row = 1; row <= s.rows(); ++row) rows.push_back(s.text(1, row, s.columns()));
    return rows;
}

TEST(Suspend, CtrlZAndSIGTSTPStopWithTheTerminalGivenBackAndResumeAsTheyWere) {
    for (bool typed : {true, false}) {
        const char* way = typed ? "Ctrl+Z" : "SIGTSTP";
        WorkingDirectory dir;
        PtySession run(dir.path(), asAJob());
        ASSERT_TRUE(run.waitUntil(titleShown)) << way;
        std::vector<std::string> title = rowsOf(run.screen());
        if (typed)
            run.send("\x1a");
        else
            run.signal(SIGTSTP);
        ASSERT_TRUE(run.waitForStop()) << way << " did not stop the program";
        expectModeRestored(run, way);
        // The shell writes in its own colours, below the screen.
        EXPECT_EQ(run.screen().cursorColumn(), 1) << way;
        EXPECT_EQ(run.screen().cursorRow(), 25) << way;
        run.writtenByOthers("[1]+  Stopped    tasto");
        ShownCell shell = run.screen().cell(1, 25);
        EXPECT_EQ(shell.foreground, defaultColour) << way;
        EXPECT_EQ(shell.background, defaultColour) << way;
        EXPECT_FALSE(shell.blink) << way;
        run.writtenByOthers("\r\n$ fg\r\n");

        run.resume();
        // The screen comes back whole, in raw mode, and the next key acts at once.
        EXPECT_TRUE(run.waitUntil([&](const VtermScreen& s) { return rowsOf(s) == title; })) << way;
        expectRaw(run);
        run.send("\r");
        EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) {
            return s.text(30, 1, 20).find("TASTO") != std::string::npos;
        })) << way
            << ": no main menu after the resume";
    }
}

// Nobody types while the program is stopped: a drill stopped for three seconds and typed
// at once around the stop takes a second or two, not five.
TEST(Suspend, TheTimeStoppedCountsNotInAnExercise) {
    WorkingDirectory dir;
    PtySession run(dir.path(), asAJob());
    ASSERT_NO_FATAL_FAILURE(toMenuWithoutSignals(run));
    ASSERT_NO_FATAL_FAILURE(startLowercaseDrill(run));
    run.send("\x1a");
    ASSERT_TRUE(run.waitForStop());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    run.resume();
    ASSERT_TRUE(run.waitUntil([](const VtermScreen& s) { return s.shows("Iza svaka 3 znaka"); }));
    const std::string dealt = dealtLine(run);
    run.send(dealt);
    ASSERT_TRUE(run.waitUntil([](const VtermScreen& s) { return s.shows("Trajanje vježbe:"); }));
    std::string row = run.screen().rowWith("Trajanje vježbe:");
    int seconds = std::stoi(row.substr(row.find(':') + 1));
    EXPECT_LE(seconds, 2) << row;
}

// Keys typed while the program is stopped wait in the terminal and act once it goes on:
// the modes are given back and taken again without throwing typed keys away.
TEST(Suspend, KeysTypedWhileStoppedArriveAfterTheProgramGoesOn) {
    WorkingDirectory dir;
    PtySession run(dir.path(), asAJob());
    ASSERT_TRUE(run.waitUntil(titleShown));
    run.send("\x1a");
    ASSERT_TRUE(run.waitForStop());
    // Escape on the title screen goes to the closing screen.
    run.send("\x1b");
    run.resume();
    EXPECT_TRUE(run.waitUntil(closingScreenShown)) << run.screen().rowWith("TASTO");
}

TEST(Suspend, AStopFromElsewhereLeavesTheProgramWorkingAfterIt) {
    WorkingDirectory dir;
    PtySession run(dir.path(), asAJob());
    ASSERT_TRUE(run.waitUntil(titleShown));
    std::vector<std::string> title = rowsOf(run.screen());
    run.signal(SIGSTOP);
    ASSERT_TRUE(run.waitForStop());
    // A shell puts its own modes back while a job is stopped.
    run.setMode(run.modeAtStart());
    run.writtenByOthers("\x1b[2J\x1b[H$ fg\r\n");
    run.resume();
    EXPECT_TRUE(run.waitUntil([&](const VtermScreen& s) { return rowsOf(s) == title; }));
    expectRaw(run);
    run.send("\r");
    EXPECT_TRUE(run.waitUntil(
        [](const VtermScreen& s) { return s.text(30, 1, 20).find("TASTO") != std::string::npos; }));
}

TEST(TerminalRestore, ACrashGivesTheTerminalBackAndStillEndsTheProgram) {
    for (int signal : {SIGSEGV, SIGABRT}) {
        WorkingDirectory dir;
        PtySession run(dir.path());
        ASSERT_TRUE(run.waitUntil(titleShown)) << signal;
        run.signal(signal);
        std::optional<int> status = run.waitForExit();
        ASSERT_TRUE(status) << signal;
        // Killed by the signal, or, under a sanitiser, ended by its report.
        EXPECT_TRUE(WIFSIGNALED(*status) || (WIFEXITED(*status) && WEXITSTATUS(*status) != 0))
            << *status;
        expectModeRestored(run, "signal " + std::to_string(signal));
    }
}

TEST(TerminalRestore, TheEndOfInputEndsTheProgramWithoutSpinning) {
    WorkingDirectory dir;
    PtyOptions options;
    options.controllingTerminal = false;  // so the hang-up sends no SIGHUP
    PtySession run(dir.path(), options);
    ASSERT_TRUE(run.waitUntil(titleShown));
    run.hangUp();
    std::optional<int> status = run.waitForExit();
    ASSERT_TRUE(status) << "still running after its terminal went away";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << *status;
}

TEST(TerminalRestore, RefusesToStartWithoutATerminal) {
    WorkingDirectory dir;
    int errorPipe[2];
    ASSERT_EQ(::pipe(errorPipe), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(errorPipe[1], 2);
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        ::execl(TASTO_BINARY, TASTO_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(errorPipe[1]);
    std::string report;
    char bytes[256];
    for (ssize_t n; (n = ::read(errorPipe[0], bytes, sizeof bytes)) > 0;)
        report.append(bytes, static_cast<std::size_t>(n));
    ::close(errorPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(exitedWith(status, ENOTTY)) << status;
    EXPECT_NE(report.find("not a terminal"), std::string::npos) << report;
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
}

TEST(TerminalSize, CentresTheScreenInALargerTerminalAndWaitsOutASmallerOne) {
    WorkingDirectory dir;
    PtyOptions options;
    options.columns = 100;
    options.rows = 30;
    PtySession run(dir.path(), options);
    ASSERT_TRUE(run.waitUntil([](const VtermScreen& s) { return titleShownAt(s, 10, 2); }))
        << run.output();
    EXPECT_EQ(run.screen().cell(11, 3).glyph, U'╔');
    EXPECT_EQ(run.screen().cell(89, 27).glyph, U'╝');
    EXPECT_EQ(run.screen().cell(10, 3).background, defaultColour);

    run.resize(60, 20);
    EXPECT_TRUE(
        run.waitForText(1, 1, "TASTO treba prozor od barem 80x25 znakova; ovaj ima 60x20."));
    // A key typed while the notice shows waits for the screen to come back: the notice
    // stays, told the new size, and the key acts once the screen shows.
    run.send("\r");
    run.resize(70, 22);
    EXPECT_TRUE(
        run.waitForText(1, 1, "TASTO treba prozor od barem 80x25 znakova; ovaj ima 70x22."));
    run.resize(80, 25);
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) {
        return s.text(30, 1, 20).find("TASTO") != std::string::npos;
    })) << "no main menu after the resize";
    run.resize(90, 27);
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) {
        return s.cell(6, 2).glyph == U'╔' && s.cell(84, 26).glyph == U'╝' &&
               s.cell(5, 2).glyph == U' ';
    })) << "not repainted centred";

    // After the closing screen the whole terminal is cleared, the prompt at its top row.
    run.send("i");
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) {
        return s.text(6, 2, 79).find("TASTO") != std::string::npos &&
               s.text(6, 26, 79).find("Pritisnite bilo koju tipku za izlaz") != std::string::npos;
    })) << "no closing screen";
    run.send(" ");
    std::optional<int> status = run.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(exitedWith(status, 0)) << *status;
    for (int row = 1; row <= 27; ++row)
        EXPECT_EQ(run.screen().text(1, row, 90), std::string(90, ' '));
    EXPECT_EQ(run.screen().cell(6, 2).background, defaultColour);
    EXPECT_EQ(run.screen().cursorRow(), 1);
    EXPECT_EQ(run.screen().cursorColumn(), 1);
}

}  // namespace
}  // namespace tasto::test

namespace tasto::test {
namespace {

// Ended while the size notice shows, the program leaves the notice with the shell's prompt
// below it at the first column, not after the notice's text.
TEST(TerminalSize, EndedWhileTheNoticeShowsThePromptStartsALineOfItsOwn) {
    for (bool byCtrlC : {true, false}) {
        WorkingDirectory dir;
        PtySession run(dir.path());
        ASSERT_TRUE(run.waitUntil(titleShown));
        run.resize(60, 20);
        ASSERT_TRUE(
            run.waitForText(1, 1, "TASTO treba prozor od barem 80x25 znakova; ovaj ima 60x20."));
        if (byCtrlC)
            run.send("\x03");
        else
            run.signal(SIGTERM);
        std::optional<int> status = run.waitForExit();
        ASSERT_TRUE(status) << byCtrlC;
        EXPECT_TRUE(exitedWith(status, byCtrlC ? 130 : 128 + SIGTERM)) << *status;
        EXPECT_EQ(run.screen().cursorColumn(), 1) << byCtrlC;
        EXPECT_GT(run.screen().cursorRow(), 1) << byCtrlC;
        expectModeRestored(run, byCtrlC ? "Ctrl+C" : "SIGTERM");
    }
}

}  // namespace
}  // namespace tasto::test
