#include "platform/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dos/program_end.h"

namespace tasto {

namespace {

// How long the rest of an escape sequence may take after its last byte; a lone Escape
// waits this long before it counts as the Escape key.
constexpr Milliseconds sequenceWait{30};
constexpr uint8_t ctrlC = 3;

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers share with the terminal. A handler may run at any moment, so
// it only reads what is complete: the bytes that give the terminal back are prepared after
// every frame into the buffer not in use, then published by index.
struct RestoreText {
    char bytes[64];
    std::size_t length;
};

struct SignalShared {
    termios saved{};
    volatile sig_atomic_t raw = 0;
    volatile sig_atomic_t endSignal = 0;
    volatile sig_atomic_t resized = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    RestoreText restore[2]{};
    std::atomic<int> restoreIndex{-1};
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
    int index = shared.restoreIndex.load();
    if (index >= 0) writeQuietly(shared.restore[index].bytes, shared.restore[index].length);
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

// The Linux console has eight colours and shows bold as bright.
BrightColours brightColoursOfTerminal() {
    const char* term = std::getenv("TERM");
    return term && std::strcmp(term, "linux") == 0 ? BrightColours::bold : BrightColours::sgr90;
}

void appendCursorMove(std::string& out, int column, int row) {
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

}  // namespace

PosixTerminal::PosixTerminal() : renderer_(brightColoursOfTerminal()) {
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
    fitToTerminal();
}

PosixTerminal::~PosixTerminal() {
    restoreTerminal();
    shared.restoreIndex.store(-1);
    for (int signal : endSignals) ::sigaction(signal, &shared.previous[signal], nullptr);
    for (int signal : crashSignals) ::sigaction(signal, &shared.previous[signal], nullptr);
    ::sigaction(SIGWINCH, &shared.previous[SIGWINCH], nullptr);
    ::close(shared.wakeRead);
    ::close(shared.wakeWrite);
    shared.wakeRead = shared.wakeWrite = -1;
}

void PosixTerminal::present(const TextScreen& screen) {
    takeSignals();
    // Keys typed while the program was busy are taken now, so a Ctrl+C among them ends it
    // here rather than at the next key read.
    if (waitForInput(SteadyClock::now())) readInput();
    screen_ = screen;
    showFrame();
}

std::optional<uint8_t> PosixTerminal::readKey(std::optional<Milliseconds> timeout) {
    std::optional<SteadyClock::time_point> deadline;
    if (timeout) deadline = SteadyClock::now() + *timeout;
    for (;;) {
        takeSignals();
        // Keys wait while the notice hides the screen: none acts on what the user cannot see.
        if (!codes_.empty() && !tooSmall_) {
            uint8_t code = codes_.front();
            codes_.pop_front();
            return code;
        }
        if (decoder_.pending() && SteadyClock::now() >= sequenceDeadline_) {
            take(decoder_.finish());
            continue;
        }
        std::optional<SteadyClock::time_point> until = deadline;
        if (decoder_.pending() && (!until || sequenceDeadline_ < *until)) until = sequenceDeadline_;
        if (waitForInput(until)) {
            readInput();
            continue;
        }
        if (deadline && SteadyClock::now() >= *deadline) return std::nullopt;
    }
}

void PosixTerminal::takeSignals() {
    if (int signal = shared.endSignal) throw ProgramEnd{128 + signal, {}};
    if (shared.resized) {
        shared.resized = 0;
        fitToTerminal();
        showFrame();
    }
}

// Measures the terminal: the screen is centred in a larger one; a smaller one gets a
// notice until it grows. Either way the next frame is painted whole.
void PosixTerminal::fitToTerminal() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 &&
        ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0)
        size = {};
    int columns = size.ws_col > 0 ? size.ws_col : TextScreen::columns;
    int rows = size.ws_row > 0 ? size.ws_row : TextScreen::rows;
    tooSmall_ = columns < TextScreen::columns || rows < TextScreen::rows;
    if (tooSmall_) {
        notice_ = "\x1b[0m\x1b[H\x1b[2JTASTO treba prozor od barem 80x25 znakova; ovaj ima " +
                  std::to_string(columns) + 'x' + std::to_string(rows) + '.';
        return;
    }
    notice_.clear();
    renderer_.repaintAt((columns - TextScreen::columns) / 2, (rows - TextScreen::rows) / 2);
}

void PosixTerminal::showFrame() {
    frame_.clear();
    // Hidden while the frame is drawn, shown once the cursor is in its place.
    bool cursorVisible = cursorWanted_ && !tooSmall_ && screen_.has_value();
    if (cursorShown_ && !cursorVisible) frame_ += "\x1b[?25l";
    frame_.append(static_cast<std::size_t>(bells_), '\a');
    bells_ = 0;
    if (tooSmall_) {
        frame_ += notice_;
        notice_.clear();
    } else if (screen_) {
        renderer_.render(*screen_, frame_);
        if (cursorVisible) renderer_.placeCursor(*screen_, frame_);
    }
    if (!cursorShown_ && cursorVisible) frame_ += "\x1b[?25h";
    cursorShown_ = cursorVisible;
    if (!frame_.empty()) {
        writeAll(frame_);
        drawn_ = true;
    }
    prepareRestore();
}

bool PosixTerminal::waitForInput(std::optional<SteadyClock::time_point> until) {
    int timeoutMs = -1;
    if (until) {
        auto left = std::chrono::ceil<Milliseconds>(*until - SteadyClock::now()).count();
        timeoutMs = static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
    }
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {shared.wakeRead, POLLIN, 0}};
    if (::poll(watched, 2, timeoutMs) < 0) {
        if (errno == EINTR) return false;
        failWithError(errno, "cannot wait for the keyboard");
    }
    if (watched[1].revents != 0) {
        char drain[64];
        while (::read(shared.wakeRead, drain, sizeof drain) > 0) {
        }
    }
    // A hang-up or an error shows in the read that follows.
    return watched[0].revents != 0;
}

void PosixTerminal::readInput() {
    char bytes[256];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
        take(decoder_.feed({bytes, static_cast<std::size_t>(n)}));
        if (decoder_.pending()) sequenceDeadline_ = SteadyClock::now() + sequenceWait;
        return;
    }
    if (n == 0) throw ProgramEnd{1, "tasto: the terminal's input has ended"};
    if (errno == EINTR || errno == EAGAIN) return;
    failWithError(errno, "cannot read the keyboard");
}

void PosixTerminal::take(const std::vector<uint8_t>& codes) {
    for (uint8_t code : codes) {
        // Ctrl+Break of the DOS console: the program ends, keys typed before it unread.
        if (code == ctrlC) throw ProgramEnd{128 + SIGINT, {}};
        codes_.push_back(code);
    }
}

void PosixTerminal::writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd writable{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&writable, 1, -1);
        } else {
            failWithError(n < 0 ? errno : EIO, "cannot write to the terminal");
        }
    }
}

// The way out, ready for any moment: plain colours, the cursor shown at the start of the
// row the program's cursor is on, or of the next row when the program's cursor stands
// further right, so the shell's prompt comes below the last screen without hiding it.
void PosixTerminal::prepareRestore() {
    if (!drawn_) return;
    // The row the prompt goes to, or 0 below the notice; twice that, plus one when the
    // prompt goes to the next row.
    int place = 0;
    if (!tooSmall_ && screen_)
        place = 2 * (screen_->cursorScreenRow() + renderer_.rowOffset()) +
                (screen_->cursorScreenColumn() > 1);
    if (place == restorePlace_) return;
    restorePlace_ = place;
    std::string out = "\x1b[0m";
    if (place > 0) appendCursorMove(out, 1, place / 2);
    if (place == 0 || place % 2 == 1) out += "\r\n";
    out += "\x1b[?25h";
    int next = shared.restoreIndex.load() == 0 ? 1 : 0;
    RestoreText& text = shared.restore[next];
    text.length = std::min(out.size(), sizeof text.bytes);
    std::memcpy(text.bytes, out.data(), text.length);
    shared.restoreIndex.store(next);
}

}  // namespace tasto
