#include "platform/posix_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <thread>

#include "dos/key_path.h"
#include "dos/keys.h"
#include "dos/program_end.h"
#include "platform/terminal_check.h"

namespace tasto {

namespace {

// How long the rest of an escape sequence may take after its last byte; a lone Escape
// waits this long before it counts as the Escape key.
constexpr Milliseconds sequenceWait{30};
constexpr uint8_t ctrlZ = 26;

}  // namespace

PosixTerminal::PosixTerminal() : encoder_(checkedTerminalFeatures()), out_(STDOUT_FILENO) {}

TerminalSize PosixTerminal::size() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 &&
        ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0)
        size = {};
    TerminalSize cells;
    if (size.ws_col > 0) cells.columns = size.ws_col;
    if (size.ws_row > 0) cells.rows = size.ws_row;
    return cells;
}

TASTO_KEY_PATH bool PosixTerminal::takeChange() {
    takeSignals();
    bool changed = changed_;
    changed_ = false;
    return changed;
}

TASTO_KEY_PATH void PosixTerminal::takeSignals() {
    if (int signal = tty_.endSignal()) throw ProgramEnd{128 + signal, {}};
    if (tty_.takeResize()) changed_ = true;
    bool fromOutside = tty_.takeStopRequest();
    if (suspendTyped_ || fromOutside) {
        SteadyClock::time_point stopped = SteadyClock::now();
        tty_.suspend(suspendTyped_);
        timeStopped_ += std::chrono::duration_cast<Milliseconds>(SteadyClock::now() - stopped);
        suspendTyped_ = false;
        terminalLost();
    }
    if (tty_.takeContinued()) terminalLost();
}

// Whatever the terminal showed is gone, the cursor shown and the colours plain: the
// console paints the next frame whole.
void PosixTerminal::terminalLost() {
    encoder_.forget();
    changed_ = true;
}

TASTO_KEY_PATH void PosixTerminal::present(const Frame& frame) {
    takeSignals();
    encoder_.encode(frame, out_.bytes());
    cleared_ = cleared_ && frame.runs.empty();
    // The way out is ready before the frame goes out: a signal that ends the program the
    // moment after still finds how to show the cursor again. The row the prompt goes to,
    // twice, plus one when it goes to the row below: the prompt comes below the last screen
    // without hiding what the cursor stands after.
    const TextScreen& screen = frame.screen;
    if (!cleared_)
        prepareWayOut(2 * (screen.cursorScreenRow() + frame.rowOffset) +
                      (screen.cursorScreenColumn() > 1));
    out_.flush();
}

void PosixTerminal::showNotice(std::string_view text) {
    takeSignals();
    cleared_ = false;
    encoder_.encodeNotice(text, out_.bytes());
    prepareWayOut(0);
    out_.flush();
}

void PosixTerminal::clear() {
    takeSignals();
    encoder_.encodeClear(out_.bytes());
    cleared_ = true;
    prepareWayOut(2);
    out_.flush();
}

void PosixTerminal::ringBell() {
    out_.bytes() += '\a';
    out_.flush();
}

TASTO_KEY_PATH void PosixTerminal::readKeys(std::optional<Milliseconds> timeout,
                                            std::vector<uint8_t>& codes) {
    std::optional<SteadyClock::time_point> deadline;
    if (timeout) deadline = SteadyClock::now() + *timeout;
    std::size_t before = codes.size();
    lastArrival_.reset();
    if (nextArrival_ < arrivals_.size()) {
        takeSignals();
        const Arrival& arrival = arrivals_[nextArrival_];
        std::size_t from = nextArrival_ == 0 ? 0 : arrivals_[nextArrival_ - 1].end;
        codes.insert(codes.end(), takenCodes_.begin() + static_cast<std::ptrdiff_t>(from),
                     takenCodes_.begin() + static_cast<std::ptrdiff_t>(arrival.end));
        lastArrival_ = arrival.at;
        if (++nextArrival_ == arrivals_.size()) {
            takenCodes_.clear();
            arrivals_.clear();
            nextArrival_ = 0;
        }
        return;
    }
    if (endTakenIn_) {
        ProgramEnd end = std::move(*endTakenIn_);
        endTakenIn_.reset();
        throw end;
    }
    for (;;) {
        takeSignals();
        if (changed_ || codes.size() > before) return;
        if (decoder_.pending() && SteadyClock::now() >= sequenceDeadline_) {
            decoder_.finish(codes);
            continue;
        }
        std::optional<SteadyClock::time_point> until = deadline;
        if (decoder_.pending() && (!until || sequenceDeadline_ < *until)) until = sequenceDeadline_;
        if (waitForInput(until)) {
            readInput(codes);
            continue;
        }
        if (deadline && SteadyClock::now() >= *deadline) return;
    }
}

TASTO_KEY_PATH Milliseconds PosixTerminal::timeStopped() {
    return timeStopped_;
}

TASTO_KEY_PATH std::optional<Milliseconds> PosixTerminal::arrivalOfKeysRead() {
    return lastArrival_;
}

void PosixTerminal::takeKeysFor(Milliseconds duration) {
    SteadyClock::time_point until = SteadyClock::now() + duration;
    while (SteadyClock::now() < until) {
        if (endTakenIn_) {
            std::this_thread::sleep_until(until);
            break;
        }
        if (!waitForInput(until)) continue;
        std::size_t before = takenCodes_.size();
        try {
            readInput(takenCodes_);
        } catch (ProgramEnd& end) {
            endTakenIn_ = std::move(end);
        }
        if (takenCodes_.size() > before)
            arrivals_.push_back({takenCodes_.size(), std::chrono::duration_cast<Milliseconds>(
                                                         SteadyClock::now().time_since_epoch())});
    }
}

TASTO_KEY_PATH bool PosixTerminal::waitForInput(std::optional<SteadyClock::time_point> until) {
    int timeoutMs = -1;
    if (until) {
        auto left = std::chrono::ceil<Milliseconds>(*until - SteadyClock::now()).count();
        timeoutMs = static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
    }
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {tty_.wakeDescriptor(), POLLIN, 0}};
    if (::poll(watched, 2, timeoutMs) < 0) {
        if (errno == EINTR) return false;
        failWithError(errno, "cannot wait for the keyboard");
    }
    // A key has come: what its path needs is fetched while the read takes it.
    if (watched[0].revents != 0) warmKeyPath();
    if (watched[1].revents != 0) tty_.drainWake();
    // A hang-up or an error shows in the read that follows.
    return watched[0].revents != 0;
}

TASTO_KEY_PATH void PosixTerminal::readInput(std::vector<uint8_t>& codes) {
    char bytes[256];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
        std::size_t first = codes.size();
        decoder_.feed({bytes, static_cast<std::size_t>(n)}, codes);
        takeCtrlZ(codes, first);
        if (decoder_.pending()) sequenceDeadline_ = SteadyClock::now() + sequenceWait;
        return;
    }
    if (n == 0) throw ProgramEnd{1, "tasto: the terminal's input has ended"};
    if (errno == EINTR || errno == EAGAIN) return;
    failWithError(errno, "cannot read the keyboard");
}

// Ctrl+Z stops the program as in any terminal program, in the typing exercises too, where
// code 26 would only be a wrong key or a glyph typed: it is taken out of the keys, and
// the stop comes before the next of them is read. A decoded key gives both codes of an
// extended key in one read, so a scan code is never taken for the key.
TASTO_KEY_PATH void PosixTerminal::takeCtrlZ(std::vector<uint8_t>& codes, std::size_t first) {
    for (std::size_t i = first; i < codes.size(); ++i) {
        if (codes[i] == key::extendedKey) {
            ++i;
        } else if (codes[i] == ctrlZ) {
            codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(i--));
            suspendTyped_ = true;
        }
    }
}

// The way out, ready for any moment: plain colours, the cursor shown at the start of the
// row `place` / 2, or of the row below it when `place` is odd; at the start of the row
// below the cursor when it is 0.
TASTO_KEY_PATH void PosixTerminal::prepareWayOut(int place) {
    if (place == wayOutPlace_) return;
    wayOutPlace_ = place;
    char bytes[64];
    char* end = bytes;
    auto append = [&](std::string_view text) { end = std::copy(text.begin(), text.end(), end); };
    append("\x1b[0m");
    if (place > 0) {
        append("\x1b[");
        end = std::to_chars(end, bytes + sizeof bytes, place / 2).ptr;
        append(";1H");
    }
    if (place == 0 || place % 2 == 1) append("\r\n");
    append("\x1b[?25h");
    tty_.setWayOut({bytes, static_cast<std::size_t>(end - bytes)});
}

}  // namespace tasto
