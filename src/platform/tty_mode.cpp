#include "platform/tty_mode.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "dos/program_end.h"

namespace tasto {

namespace {

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The way out as the signal handlers see it. A handler may run at any moment, so it only
// reads what is complete: the next bytes are written into the buffer not in use, then
// published by index.
struct WayOut {
    char bytes[64];
    std::size_t length;
};

// What the signal handlers share with the program: one terminal per process.
struct SignalShared {
    termios saved{};
    volatile sig_atomic_t raw = 0;
    volatile sig_atomic_t endSignal = 0;
    volatile sig_atomic_t resized = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    WayOut wayOut[2]{};
    std::atomic<int> wayOutIndex{-1};
    struct sigaction previous[NSIG] {};
};

SignalShared shared;
static_assert(std::atomic<int>::is_always_lock_free);

void writeQuietly(const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: only write and tcsetattr. Pending keys are discarded with the raw
// mode, so none reaches the shell.
void restoreTerminal() {
    int index = shared.wayOutIndex.load();
    if (index >= 0) writeQuietly(shared.wayOut[index].bytes, shared.wayOut[index].length);
    if (shared.raw) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &shared.saved);
    shared.raw = 0;
}

void wake() {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(shared.wakeWrite, &byte, 1);
}

// The first of these signals ends the program at its next key read or frame, with the
// usual unwinding; a second one, should the program not get there, ends it at once.
void onEndSignal(int signal) {
    int savedErrno = errno;
    if (shared.endSignal != 0) {
        restoreTerminal();
        ::_exit(128 + signal);
    }
    shared.endSignal = signal;
    wake();
    errno = savedErrno;
}

void onResize(int) {
    int savedErrno = errno;
    shared.resized = 1;
    wake();
    errno = savedErrno;
}

// The terminal is given back, then the signal takes its former course (the default
// action, or a sanitiser's report). A fault returns to the faulting instruction and
// comes again; a signal that was sent is sent once more.
void onCrash(int signal, siginfo_t* info, void*) {
    restoreTerminal();
    ::sigaction(signal, &shared.previous[signal], nullptr);
    if (info->si_code <= 0) ::raise(signal);
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &shared.previous[signal]);
}

void installCrash(int signal) {
    struct sigaction action {};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &shared.previous[signal]);
}

void uninstall(int signal) {
    ::sigaction(signal, &shared.previous[signal], nullptr);
}

termios rawMode(termios mode) {
    // Ctrl+C, Ctrl+S and the like arrive as keys: the program gives them their DOS meaning.
    mode.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    mode.c_cflag |= CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

}  // namespace

TtyMode::TtyMode() {
    assert(shared.wakeRead < 0 && "one terminal at a time");
    if (!::isatty(STDIN_FILENO)) failWithError(ENOTTY, "standard input is not a terminal");
    if (::tcgetattr(STDIN_FILENO, &shared.saved) != 0)
        failWithError(errno, "cannot read the terminal's mode");
    int wakePipe[2];
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        failWithError(errno, "cannot create a pipe");
    shared.wakeRead = wakePipe[0];
    shared.wakeWrite = wakePipe[1];
    shared.endSignal = 0;
    shared.resized = 0;
    for (int signal : endSignals) install(signal, onEndSignal);
    for (int signal : crashSignals) installCrash(signal);
    install(SIGWINCH, onResize);
    termios raw = rawMode(shared.saved);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    shared.raw = 1;
}

TtyMode::~TtyMode() {
    restoreTerminal();
    shared.wayOutIndex.store(-1);
    for (int signal : endSignals) uninstall(signal);
    for (int signal : crashSignals) uninstall(signal);
    uninstall(SIGWINCH);
    ::close(shared.wakeRead);
    ::close(shared.wakeWrite);
    shared.wakeRead = shared.wakeWrite = -1;
}

void TtyMode::setWayOut(std::string_view bytes) {
    int next = shared.wayOutIndex.load() == 0 ? 1 : 0;
    WayOut& wayOut = shared.wayOut[next];
    wayOut.length = std::min(bytes.size(), sizeof wayOut.bytes);
    std::memcpy(wayOut.bytes, bytes.data(), wayOut.length);
    shared.wayOutIndex.store(next);
}

int TtyMode::wakeDescriptor() const {
    return shared.wakeRead;
}

void TtyMode::drainWake() {
    char drain[64];
    while (::read(shared.wakeRead, drain, sizeof drain) > 0) {
    }
}

int TtyMode::endSignal() const {
    return shared.endSignal;
}

bool TtyMode::takeResize() {
    if (!shared.resized) return false;
    shared.resized = 0;
    return true;
}

}  // namespace tasto
