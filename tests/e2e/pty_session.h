#pragma once
// The built program on a pseudo-terminal, its output read through a terminal emulator:
// what end-to-end tests and the pty benchmark drive.
//
//   WorkingDirectory dir;                  // temp dir, with lozinka.dat where --init makes one
//   PtySession run(dir.path());            // tasto on an 80x25 terminal
//   run.waitForText(22, 17, "Program za");
//   run.send("\r");
//
// Every wait has a time limit, so a program that hangs fails the test instead of blocking
// the suite.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_directory.h"
#include "support/vterm_screen.h"

namespace tasto::test {

using std::chrono::milliseconds;

// A fresh temporary directory, removed with everything in it at the end. When the program
// knows `--init`, it gets a password file without a password, so the program starts.
class WorkingDirectory {
public:
    WorkingDirectory();
    const std::filesystem::path& path() const { return directory_.path(); }

private:
    TempDirectory directory_{"tasto-e2e"};
};

struct PtyOptions {
    // The program run; the benchmark runs its peers on the same terminal.
    std::filesystem::path program = TASTO_BINARY;
    int columns = 80;
    int rows = 25;
    std::vector<std::string> arguments;
    // Whether the terminal is the program's controlling terminal, as in a login shell;
    // without, closing it does not send SIGHUP, and only the end of input tells.
    bool controllingTerminal = true;
    // Whether the program runs as a shell's job would: in a process group of its own in the
    // test's session, so that a stop (Ctrl+Z, SIGTSTP) stops it until the test resumes it.
    // The terminal is not its controlling terminal then.
    bool jobControl = false;
    std::string term = "xterm-256color";
    // Set in the program's environment besides TERM, each as NAME=value.
    std::vector<std::string> environment = {};
};

// Whether a wait status, of waitForExit or of waitpid, is an exit with `code`.
bool exitedWith(std::optional<int> status, int code);

class PtySession {
public:
    explicit PtySession(const std::filesystem::path& workingDirectory, PtyOptions options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types the bytes; those still unsent when the program ends are dropped.
    void send(std::string_view bytes);
    // Sends as much of the bytes as the program takes before it ends, as a terminal goes on
    // pasting; returns how many bytes it took.
    std::size_t sendWhileRunning(std::string_view bytes, milliseconds limit = milliseconds(10000));
    // What another program writes to the terminal, a shell while this one is stopped, say.
    void writtenByOthers(std::string_view bytes) { screen_.feed(bytes); }
    // Takes what the program writes until `done` holds of the screen; false when the time
    // ran out first.
    bool waitUntil(const std::function<bool(const VtermScreen&)>& done,
                   milliseconds limit = milliseconds(5000));
    bool waitForText(int column, int row, std::string_view utf8,
                     milliseconds limit = milliseconds(5000));
    // Takes what the program writes until it has been quiet for `quiet`; returns how many
    // bytes came.
    std::size_t settle(milliseconds quiet = milliseconds(100),
                       milliseconds limit = milliseconds(5000));
    // Takes what the program writes for `duration`.
    std::size_t pump(milliseconds duration);

    void resize(int columns, int rows);
    void signal(int signalNumber);
    // Closes the terminal's master side: the program's input ends.
    void hangUp();
    // The wait status once the program has ended, or nullopt when it is still running after
    // `limit`.
    std::optional<int> waitForExit(milliseconds limit = milliseconds(5000));
    // Whether the program has stopped (with jobControl) within `limit`; resume() goes on.
    bool waitForStop(milliseconds limit = milliseconds(5000));
    void resume();
    // The input the terminal still holds for whoever reads it next, the shell once the
    // program has ended: what comes before a line the test types after it.
    std::string queuedInput();

    // The terminal's mode now, and as it was before the program started.
    termios mode() const;
    const termios& modeAtStart() const { return modeAtStart_; }
    // Sets the terminal's mode, as a shell does for itself while a job is stopped.
    void setMode(const termios& mode);
    // CPU time the program has used so far.
    std::chrono::nanoseconds cpuTime() const;

    const VtermScreen& screen() const { return screen_; }
    // Every byte the program has written.
    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

private:
    // Reads what is there, waiting at most `wait`; returns the bytes read.
    std::size_t readOnce(milliseconds wait);

    VtermScreen screen_;
    std::string output_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::optional<int> status_;
    bool endRead_ = false;
    termios modeAtStart_{};
};

}  // namespace tasto::test
