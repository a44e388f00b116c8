#include "platform/tty_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "dos/key_path.h"
#include "dos/program_end.h"

namespace tasto {

namespace {

// The signals that end a program by default, besides the crashes: each ends this one
// through the usual way out, with the status 128 + its number.
constexpr int endSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1,
                              SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// After the last key, the way out waits this long for more before the keys are
// discarded, and this long at most in all: the rest of a paste still coming in is
// discarded too, instead of running as commands in the shell.
constexpr int quietBeforeEndMs = 30;
constexpr int longestDrainMs = 500;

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
    volatile sig_atomic_t stopRequested = 0;
    volatile sig_atomic_t continued = 0;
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

// Async-signal-safe: only write, tcsetattr and tcflush. Queued keys are discarded with the
// raw mode, and those that came meanwhile after it, so none reaches the shell. Their
// failures go unchecked: this runs on the way out and in signal handlers, where nothing
// more can be done for a terminal that refuses.
void restoreTerminal(int queue = TCSAFLUSH) {
    int index = shared.wayOutIndex.load();
    if (index >= 0) writeQuietly(shared.wayOut[index].bytes, shared.wayOut[index].length);
    if (shared.raw) ::tcsetattr(STDIN_FILENO, queue, &shared.saved);
    if (shared.raw && queue == TCSAFLUSH) ::tcflush(STDIN_FILENO, TCIFLUSH);
    shared.raw = 0;
}

long millisecondsNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000;
}

// Reads and drops the keys that keep coming, until none has come for a moment.
void drainInput() {
    char bytes[4096];
    for (long end = millisecondsNow() + longestDrainMs; millisecondsNow() < end;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, quietBeforeEndMs) <= 0) return;
        if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) return;
    }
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

void onStop(int) {
    int savedErrno = errno;
    shared.stopRequested = 1;
    wake();
    errno = savedErrno;
}

void onContinue(int) {
    int savedErrno = errno;
    shared.continued = 1;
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

void enterRawMode() {
    termios raw = rawMode(shared.saved);
    int result = 0;
    do {
        result = ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    } while (result != 0 && errno == EINTR);
    // A terminal that keeps its line mode would echo every key and hold it until Enter.
    if (result != 0) failWithError(errno, "cannot set the terminal's mode");
    shared.raw = 1;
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
    shared.stopRequested = 0;
    shared.continued = 0;
    for (int signal : endSignals) install(signal, onEndSignal);
    for (int signal : crashSignals) installCrash(signal);
    install(SIGWINCH, onResize);
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
    enterRawMode();
}

TtyMode::~TtyMode() {
    if (shared.raw) drainInput();
    restoreTerminal();
    shared.wayOutIndex.store(-1);
    for (int signal : endSignals) uninstall(signal);
    for (int signal : crashSignals) uninstall(signal);
    for (int signal : {SIGWINCH, SIGTSTP, SIGCONT}) uninstall(signal);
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

TASTO_KEY_PATH int TtyMode::wakeDescriptor() const {
    return shared.wakeRead;
}

void TtyMode::drainWake() {
    char drain[64];
    while (::read(shared.wakeRead, drain, sizeof drain) > 0) {
    }
}

TASTO_KEY_PATH int TtyMode::endSignal() const {
    return shared.endSignal;
}

TASTO_KEY_PATH bool TtyMode::takeResize() {
    if (!shared.resized) return false;
    shared.resized = 0;
    return true;
}

TASTO_KEY_PATH bool TtyMode::takeStopRequest() {
    if (!shared.stopRequested) return false;
    shared.stopRequested = 0;
    return true;
}

TASTO_KEY_PATH bool TtyMode::takeContinued() {
    if (!shared.continued) return false;
    shared.continued = 0;
    // Stopped by another hand (SIGSTOP), the program finds the terminal as the shell
    // left it.
    enterRawMode();
    return true;
}

void TtyMode::suspend(bool wholeGroup) {
    // Keys typed before the stop stay queued for the program.
    restoreTerminal(TCSADRAIN);
    struct sigaction ours {};
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(SIGTSTP, &plain, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    // The signal is taken before kill returns: the program stops here until SIGCONT.
    if (wholeGroup)
        ::kill(0, SIGTSTP);
    else
        ::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &ours, nullptr);
    shared.stopRequested = 0;
    shared.continued = 0;
    enterRawMode();
}

}  // namespace tasto
