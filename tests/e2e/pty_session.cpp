#include "e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace tasto::test {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void failed(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Runs the program with `--init` in the directory, input from /dev/null, and reports
// whether it made the password file; a program without the option refuses or fails.
bool initialisePasswordFile(const std::filesystem::path& directory) {
    pid_t pid = ::fork();
    if (pid < 0) failed("fork");
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (::chdir(directory.c_str()) != 0) ::_exit(127);
        ::execl(TASTO_BINARY, TASTO_BINARY, "--init", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::filesystem::exists(directory / "lozinka.dat");
}

}  // namespace

bool exitedWith(std::optional<int> status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

WorkingDirectory::WorkingDirectory() {
    initialisePasswordFile(path());
}

PtySession::PtySession(const std::filesystem::path& workingDirectory, PtyOptions options)
    : screen_(options.columns, options.rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) failed("openpty");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    modeAtStart_ = mode();

    std::vector<std::string> words{options.program.string()};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string term = "TERM=" + options.term;

    pid_ = ::fork();
    if (pid_ < 0) failed("fork");
    if (pid_ == 0) {
        if (options.jobControl) {
            ::setpgid(0, 0);
        } else if (options.controllingTerminal) {
            ::setsid();
            ::ioctl(slave_, TIOCSCTTY, 0);
        }
        ::dup2(slave_, 0);
        ::dup2(slave_, 1);
        ::dup2(slave_, 2);
        if (::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::putenv(term.data());
        // Exercises finished in a test stay out of the tester's own journal, unless the
        // test names one.
        ::setenv("TASTO_JOURNAL", "off", 1);
        // The test's terminal is its own, never the tmux the tests may be run in.
        ::unsetenv("TMUX");
        for (std::string& setting : options.environment) ::putenv(setting.data());
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The slave stays open here too, to read the terminal's mode after the program is gone.
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
}

PtySession::~PtySession() {
    if (!status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // A program that has ended reads no more: the rest is lost, as in a terminal.
            if (waitForExit(milliseconds(0))) return;
            readOnce(milliseconds(1));
            continue;
        }
        if (n < 0) failed("write to the terminal");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::size_t PtySession::sendWhileRunning(std::string_view bytes, milliseconds limit) {
    auto end = Clock::now() + limit;
    std::size_t sent = 0;
    while (sent < bytes.size() && Clock::now() < end) {
        ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) failed("write to the terminal");
        readOnce(milliseconds(1));
        int status = 0;
        if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        if (status_) break;
    }
    return sent;
}

std::size_t PtySession::readOnce(milliseconds wait) {
    if (master_ < 0) return 0;
    pollfd readable{master_, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(wait.count())) <= 0) return 0;
    char bytes[65536];
    ssize_t n = ::read(master_, bytes, sizeof bytes);
    if (n <= 0) {
        // Nothing more can come; wait out the time asked for, as a quiet terminal would.
        if (wait.count() > 0) ::usleep(static_cast<useconds_t>(wait.count() * 1000));
        return 0;
    }
    output_.append(bytes, static_cast<std::size_t>(n));
    screen_.feed({bytes, static_cast<std::size_t>(n)});
    return static_cast<std::size_t>(n);
}

bool PtySession::waitUntil(const std::function<bool(const VtermScreen&)>& done,
                           milliseconds limit) {
    auto end = Clock::now() + limit;
    while (!done(screen_)) {
        auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
        if (left.count() <= 0) return false;
        readOnce(std::min(left, milliseconds(50)));
    }
    return true;
}

bool PtySession::waitForText(int column, int row, std::string_view utf8, milliseconds limit) {
    return waitUntil([&](const VtermScreen& s) { return s.showsAt(column, row, utf8); }, limit);
}

std::size_t PtySession::settle(milliseconds quiet, milliseconds limit) {
    auto end = Clock::now() + limit;
    std::size_t total = 0;
    while (Clock::now() < end) {
        std::size_t n = readOnce(quiet);
        if (n == 0) break;
        total += n;
    }
    return total;
}

std::size_t PtySession::pump(milliseconds duration) {
    auto end = Clock::now() + duration;
    std::size_t total = 0;
    for (auto left = duration; left.count() > 0;
         left = std::chrono::duration_cast<milliseconds>(end - Clock::now()))
        total += readOnce(left);
    return total;
}

void PtySession::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    screen_.resize(columns, rows);
    if (::ioctl(master_, TIOCSWINSZ, &size) != 0) failed("resize the terminal");
    // A program that is not in the terminal's session is told by hand.
    ::kill(pid_, SIGWINCH);
}

void PtySession::signal(int signalNumber) {
    ::kill(pid_, signalNumber);
}

void PtySession::hangUp() {
    ::close(master_);
    master_ = -1;
}

std::optional<int> PtySession::waitForExit(milliseconds limit) {
    auto end = Clock::now() + limit;
    while (!status_) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            break;
        }
        if (Clock::now() >= end) return std::nullopt;
        if (readOnce(milliseconds(10)) == 0 && master_ < 0) ::usleep(10000);
    }
    // What the program wrote just before its end can reach this side of the terminal a
    // moment after the end is known: the first look after the end waits for it.
    milliseconds wait = endRead_ ? milliseconds(0) : milliseconds(30);
    endRead_ = true;
    while (readOnce(wait) > 0) {
    }
    return status_;
}

bool PtySession::waitForStop(milliseconds limit) {
    auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        int status = 0;
        pid_t changed = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
        if (changed == pid_ && WIFSTOPPED(status)) break;
        if (changed == pid_) {
            status_ = status;
            return false;
        }
        readOnce(milliseconds(10));
    }
    // What it wrote on its way to the stop.
    while (readOnce(milliseconds(0)) > 0) {
    }
    return Clock::now() < end;
}

void PtySession::resume() {
    ::kill(pid_, SIGCONT);
}

std::string PtySession::queuedInput() {
    constexpr std::string_view marker = "end of the queued input";
    std::string line = std::string(marker) + "\r";
    std::string_view unsent = line;
    int flags = ::fcntl(slave_, F_GETFL);
    ::fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
    std::string queued;
    // The line discipline gives the marker's CR back as a newline.
    std::size_t at = std::string::npos;
    for (auto end = Clock::now() + milliseconds(5000);
         at == std::string::npos && Clock::now() < end;) {
        // Reading makes room for the marker behind what is queued.
        if (!unsent.empty()) {
            ssize_t n = ::write(master_, unsent.data(), unsent.size());
            if (n > 0) unsent.remove_prefix(static_cast<std::size_t>(n));
        }
        pollfd readable{slave_, POLLIN, 0};
        if (::poll(&readable, 1, 10) <= 0) continue;
        char bytes[4096];
        ssize_t n = ::read(slave_, bytes, sizeof bytes);
        if (n > 0) queued.append(bytes, static_cast<std::size_t>(n));
        at = queued.find(std::string(marker) + "\n");
    }
    ::fcntl(slave_, F_SETFL, flags);
    if (at != std::string::npos) queued.resize(at);
    return queued;
}

termios PtySession::mode() const {
    termios mode{};
    if (::tcgetattr(slave_, &mode) != 0) failed("tcgetattr");
    return mode;
}

void PtySession::setMode(const termios& mode) {
    if (::tcsetattr(slave_, TCSANOW, &mode) != 0) failed("tcsetattr");
}

std::chrono::nanoseconds PtySession::cpuTime() const {
    clockid_t clock;
    timespec used{};
    if (::clock_getcpuclockid(pid_, &clock) != 0 || ::clock_gettime(clock, &used) != 0)
        failed("read the program's CPU time");
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

}  // namespace tasto::test
