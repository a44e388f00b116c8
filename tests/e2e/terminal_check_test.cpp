// The checks before the program takes the terminal over: where it cannot show its screen,
// it says so in one line and ends, the terminal untouched.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "e2e/tasto_screens.h"

namespace tasto::test {
namespace {

std::string readAll(int descriptor) {
    std::string text;
    char bytes[4096];
    for (ssize_t n; (n = ::read(descriptor, bytes, sizeof bytes)) > 0;)
        text.append(bytes, static_cast<std::size_t>(n));
    return text;
}

TEST(TerminalCheck, StandardOutputMustBeATerminal) {
    WorkingDirectory dir;
    for (bool toFile : {false, true}) {
        int master = -1, slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios before{};
        ::tcgetattr(slave, &before);
        int out[2], err[2];
        ASSERT_EQ(::pipe(out), 0);
        ASSERT_EQ(::pipe(err), 0);
        std::filesystem::path file = dir.path() / "screen.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(slave, 0);
            ::dup2(toFile ? ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : out[1], 1);
            ::dup2(err[1], 2);
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            ::execl(TASTO_BINARY, TASTO_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        std::string report = readAll(err[0]);
        std::string written = readAll(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
        EXPECT_NE(report.find("standard output is not a terminal"), std::string::npos) << report;
        EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
        if (toFile) written = readAll(::open(file.c_str(), O_RDONLY));
        EXPECT_EQ(written, "") << toFile;
        termios after{};
        ::tcgetattr(slave, &after);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        for (int descriptor : {master, slave, out[0], err[0]}) ::close(descriptor);
    }
}

TEST(TerminalCheck, ATerminalThatCannotShowTheScreenIsRefusedInOneLine) {
    struct Case {
        const char* term;
        const char* said;
    };
    const Case cases[] = {
        {"dumb", "tasto: the terminal TERM=dumb cannot move its cursor"},
        {"vt52", "tasto: the terminal TERM=vt52 cannot move its cursor"},
        {"no-such-terminal", "tasto: nothing is known of the terminal TERM=no-such-terminal"},
    };
    for (const Case& c : cases) {
        WorkingDirectory dir;
        PtyOptions options;
        options.term = c.term;
        PtySession run(dir.path(), options);
        std::optional<int> status = run.waitForExit();
        EXPECT_TRUE(exitedWith(status, 1)) << c.term;
        EXPECT_EQ(run.output().rfind(c.said, 0), 0u) << run.output();
        EXPECT_EQ(run.output().find('\n'), run.output().size() - 1) << run.output();
        EXPECT_EQ(run.mode().c_lflag, run.modeAtStart().c_lflag) << c.term;
    }
    // Without TERM, or with one known only by name, the program runs as in xterm.
    for (const char* term : {"", "xterm-kitty"}) {
        WorkingDirectory dir;
        PtyOptions options;
        options.term = term;
        PtySession run(dir.path(), options);
        EXPECT_TRUE(run.waitUntil(titleShown)) << term << ": " << run.output();
    }
}

// A screen-like TERM with no terminfo entry here (a name from another machine) runs as a
// terminal of its family: GNU screen erases in its own colours, not the cells', so a run
// of coloured blanks is written; tmux, which gives such names too, erases in the cells'
// colours, so the run is erased (ECH, ESC [ n X).
TEST(TerminalCheck, AScreenNameWithoutAnEntryErasesInColourOnlyInsideTmux) {
    for (bool insideTmux : {false, true}) {
        WorkingDirectory dir;
        PtyOptions options;
        options.term = "screen-tasto-elsewhere";
        if (insideTmux) options.environment = {"TMUX=/tmp/tmux-0/default,1,0"};
        PtySession run(dir.path(), options);
        ASSERT_TRUE(run.waitUntil(titleShown)) << insideTmux << ": " << run.output();
        bool erased = false;
        const std::string& output = run.output();
        for (std::size_t at = output.find("\x1b["); at != std::string::npos;
             at = output.find("\x1b[", at + 1)) {
            std::size_t end = output.find_first_not_of("0123456789", at + 2);
            erased = erased || (end != std::string::npos && end > at + 2 && output[end] == 'X');
        }
        EXPECT_EQ(erased, insideTmux) << (insideTmux ? "inside tmux" : "outside tmux");
    }
}

TEST(TerminalCheck, ALocaleThatIsNotUtf8IsRefusedNamingTheFix) {
    {
        WorkingDirectory dir;
        PtyOptions options;
        options.environment = {"LC_ALL=hr_HR.ISO-8859-2"};
        PtySession run(dir.path(), options);
        EXPECT_TRUE(exitedWith(run.waitForExit(), 1));
        EXPECT_EQ(run.output(),
                  "tasto: the locale hr_HR.ISO-8859-2 uses the character set ISO-8859-2, but "
                  "TASTO writes UTF-8; run it in a UTF-8 locale, e.g. LC_ALL=hr_HR.UTF-8 "
                  "tasto\r\n");
    }
    {
        // A name without its character set is asked of the locale itself: one built here
        // with ISO-8859-2 under that name.
        TempDirectory locales("tasto-locales");
        std::string build =
            "localedef -i hr_HR -f ISO-8859-2 " + locales.file("hr_HR") + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(build.c_str()), 0) << build;
        WorkingDirectory dir;
        PtyOptions options;
        options.environment = {"LOCPATH=" + locales.path().string(), "LC_ALL=hr_HR"};
        PtySession run(dir.path(), options);
        EXPECT_TRUE(exitedWith(run.waitForExit(), 1));
        EXPECT_EQ(run.output(),
                  "tasto: the locale hr_HR uses the character set ISO-8859-2, but TASTO writes "
                  "UTF-8; run it in a UTF-8 locale, e.g. LC_ALL=hr_HR.UTF-8 tasto\r\n");
    }
    for (const char* locale : {"LC_ALL=C", "LC_ALL=POSIX", "LC_ALL=C.UTF-8", "LANG=hr_HR.UTF-8"}) {
        WorkingDirectory dir;
        PtyOptions options;
        options.environment = {locale, "LC_CTYPE="};
        PtySession run(dir.path(), options);
        EXPECT_TRUE(run.waitUntil(titleShown)) << locale << ": " << run.output();
    }
}

}  // namespace
}  // namespace tasto::test
