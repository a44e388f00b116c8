// The built program's command line: what `tasto --help`, `--version` and a wrong argument
// print, where it goes and how the program ends.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "support/temp_directory.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

struct Ended {
    int status = -1;
    std::string out;
    std::string err;
};

// The program run as from a shell script: input from /dev/null, standard output and error
// read through pipes, or standard output into `outputFile` where one is named.
// `lcAll` is the locale the program is given where it should not be the test's own.
Ended runWith(const fs::path& directory, std::vector<std::string> arguments,
              const char* outputFile = nullptr, const char* lcAll = nullptr) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) ADD_FAILURE() << "pipe";
    std::vector<char*> argv{const_cast<char*>(TASTO_BINARY)};
    for (std::string& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open("/dev/null", O_RDONLY), 0);
        ::dup2(outputFile ? ::open(outputFile, O_WRONLY) : out[1], 1);
        ::dup2(err[1], 2);
        if (lcAll) ::setenv("LC_ALL", lcAll, 1);
        if (::chdir(directory.c_str()) != 0) ::_exit(127);
        ::execv(TASTO_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Ended ended;
    pollfd pipes[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* text[2] = {&ended.out, &ended.err};
    int open = 2;
    while (open > 0 && ::poll(pipes, 2, 5000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (pipes[i].revents == 0) continue;
            char bytes[4096];
            ssize_t n = ::read(pipes[i].fd, bytes, sizeof bytes);
            if (n > 0) {
                text[i]->append(bytes, static_cast<std::size_t>(n));
            } else {
                ::close(pipes[i].fd);
                pipes[i].fd = -1;
                --open;
            }
        }
    }
    ::waitpid(pid, &ended.status, 0);
    return ended;
}

class CommandLine : public ::testing::Test {
protected:
    Ended run(std::vector<std::string> arguments, const char* outputFile = nullptr) {
        return runWith(directory_, std::move(arguments), outputFile);
    }

    TempDirectory temporary_{"tasto-cli"};
    const fs::path& directory_ = temporary_.path();
};

TEST_F(CommandLine, HelpTellsWhatTheProgramReadsOnStandardOutput) {
    Ended help = run({"--help"});
    EXPECT_TRUE(exitedWith(help.status, 0)) << help.status;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: tasto [--init | --help | --version", 0), 0u) << help.out;
    for (const char* told :
         {"--init", "-h, --help", "-V, --version", "lozinka.dat", "TASTO_AUDIO_DEVICE", "PATH",
          "working directory", "<prefix>/share/tasto/texts"})
        EXPECT_NE(help.out.find(told), std::string::npos) << told;
    // Plain text that fits a terminal of 80 columns and any pager.
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(help.out.find('\x1b'), std::string::npos);

    Ended shortForm = run({"-h"});
    EXPECT_TRUE(exitedWith(shortForm.status, 0));
    EXPECT_EQ(shortForm.out, help.out);
}

// Counted in characters, as a terminal shows them.
std::size_t columnsOf(const std::string& utf8) {
    std::size_t columns = 0;
    for (char byte : utf8) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return columns;
}

TEST_F(CommandLine, HelpAndRefusalsSpeakTheLanguageOfTheLocale) {
    // Croatian for a Croatian locale, whether or not it is generated on this machine.
    Ended croatian = runWith(directory_, {"--help"}, nullptr, "hr_HR.UTF-8");
    EXPECT_TRUE(exitedWith(croatian.status, 0)) << croatian.status;
    EXPECT_EQ(croatian.out.rfind(
                  "uporaba: tasto [--init | --help | --version | --desktop | stats [opcije]]", 0),
              0u)
        << croatian.out;
    EXPECT_NE(croatian.out.find("varijable okoline:"), std::string::npos);
    std::istringstream lines(croatian.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(columnsOf(line), 79u) << line;

    Ended refused = runWith(directory_, {"--bogus"}, nullptr, "hr_HR.UTF-8");
    EXPECT_TRUE(exitedWith(refused.status, 2));
    EXPECT_NE(refused.err.find("nepoznat argument '--bogus'"), std::string::npos) << refused.err;

    Ended english = runWith(directory_, {"--help"}, nullptr, "C.UTF-8");
    EXPECT_EQ(english.out.rfind("usage: tasto [", 0), 0u) << english.out;
}

TEST_F(CommandLine, VersionIsTheProjectsOwn) {
    for (const char* option : {"--version", "-V"}) {
        Ended version = run({option});
        EXPECT_TRUE(exitedWith(version.status, 0)) << option;
        EXPECT_EQ(version.out, "tasto " TASTO_VERSION "\n") << option;
        EXPECT_EQ(version.err, "") << option;
    }
}

TEST_F(CommandLine, AnythingElseGetsTheUsageOnStandardErrorAndCode2) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--frobnicate"}, {"-x"},     {"help"},        {""},
        {"-hV"},          {"--HELP"}, {"--help", "x"}, {"--version", "--help"},
        {"--init", "x"},
    };
    for (const auto& arguments : wrong) {
        std::string context = "tasto";
        for (const std::string& word : arguments) context += " '" + word + "'";
        Ended refused = run(arguments);
        EXPECT_TRUE(exitedWith(refused.status, 2)) << context << ": " << refused.status;
        EXPECT_EQ(refused.out, "") << context;
        EXPECT_NE(refused.err.find("usage: tasto ["), std::string::npos) << context;
        EXPECT_NE(refused.err.find(arguments[0]), std::string::npos) << context;
    }
    // Refused before it did anything.
    EXPECT_FALSE(fs::exists(directory_ / "lozinka.dat"));
}

TEST_F(CommandLine, AHelpThatCannotBeWrittenIsAFailure) {
    Ended full = run({"--help"}, "/dev/full");
    EXPECT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) != 0) << full.status;
    EXPECT_NE(full.err.find("cannot write"), std::string::npos) << full.err;
}

// In a terminal the answer is a few lines of text and the terminal stays as it was: no
// screen drawn, no mode changed.
TEST(CommandLineInATerminal, HelpAndVersionPrintAndLeaveTheTerminalAlone) {
    struct Answer {
        const char* option;
        std::string firstRow;
    };
    const Answer answers[] = {{"--help", "usage: tasto ["}, {"--version", "tasto " TASTO_VERSION}};
    WorkingDirectory dir;
    for (const Answer& answer : answers) {
        PtySession run(dir.path(), {.arguments = {answer.option}});
        std::optional<int> status = run.waitForExit();
        ASSERT_TRUE(status) << answer.option;
        EXPECT_TRUE(exitedWith(*status, 0)) << answer.option;
        const int length = static_cast<int>(answer.firstRow.size());
        EXPECT_EQ(run.screen().text(1, 1, length), answer.firstRow) << answer.option;
        EXPECT_EQ(run.output().find('\x1b'), std::string::npos) << answer.option;
        EXPECT_EQ(run.mode().c_lflag, run.modeAtStart().c_lflag) << answer.option;
        EXPECT_EQ(run.mode().c_iflag, run.modeAtStart().c_iflag) << answer.option;
        EXPECT_TRUE(run.screen().cursorVisible()) << answer.option;
    }
}

}  // namespace
}  // namespace tasto::test
