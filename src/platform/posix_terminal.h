#pragma once
// The real terminal: standard input in raw mode, frames written to standard output as
// UTF-8, one write each, keys decoded into DOS codes. No alternate screen: the program's
// last screen stays, with the shell's prompt below it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ansi/ansi_encoder.h"
#include "ansi/key_decoder.h"
#include "dos/devices.h"
#include "dos/program_end.h"
#include "platform/byte_sink.h"
#include "platform/tty_mode.h"

namespace tasto {

class PosixTerminal final : public Terminal {
public:
    // Ends the program (ProgramEnd) when standard input or output is not a terminal, or
    // the terminal cannot show the screen (see terminal_check.h).
    PosixTerminal();

    TerminalSize size() override;
    // A signal that ends the program ends it here and in every other call, as does the end
    // of the terminal's input in readKeys; a stop asked for (Ctrl+Z, SIGTSTP) happens here
    // too, and so the program goes on with the terminal lost.
    bool takeChange() override;
    void present(const Frame& frame) override;
    void showNotice(std::string_view text) override;
    void clear() override;
    void ringBell() override;
    void readKeys(std::optional<Milliseconds> timeout, std::vector<uint8_t>& codes) override;
    Milliseconds timeStopped() override;
    std::optional<Milliseconds> arrivalOfKeysRead() override;
    // Waits `duration` (a signal sounding, a pause) taking in the keys that come meanwhile
    // with the time each came; readKeys gives them first, one arrival at a time. Nothing of
    // the program's end happens here: an end of input or a signal acts at the next read.
    void takeKeysFor(Milliseconds duration);

private:
    using SteadyClock = std::chrono::steady_clock;

    void takeSignals();
    void terminalLost();
    void takeCtrlZ(std::vector<uint8_t>& codes, std::size_t first);
    bool waitForInput(std::optional<SteadyClock::time_point> until);
    void readInput(std::vector<uint8_t>& codes);
    void prepareWayOut(int place);

    // The checks come first, before the terminal is set to raw mode.
    AnsiEncoder encoder_;
    TtyMode tty_;
    ByteSink out_;
    KeyDecoder decoder_;
    // The time by which the rest of a started sequence must come.
    SteadyClock::time_point sequenceDeadline_{};
    // The size changed, or what the terminal showed was lost, since the console last asked.
    bool changed_ = false;
    // The terminal was cleared, and no cell drawn since: the prompt goes to its top-left.
    bool cleared_ = false;
    // Ctrl+Z came among the keys.
    bool suspendTyped_ = false;
    // The time spent stopped by Ctrl+Z or SIGTSTP, from the stop until the program went on.
    Milliseconds timeStopped_{0};
    // Keys taken in while the program waited, in the order they came: the codes, and where
    // each arrival's codes end with the time it came. The buffers are kept, so taking keys
    // in costs no allocation once they have grown.
    struct Arrival {
        std::size_t end;
        Milliseconds at;
    };
    std::vector<uint8_t> takenCodes_;
    std::vector<Arrival> arrivals_;
    std::size_t nextArrival_ = 0;
    std::optional<Milliseconds> lastArrival_;
    // What ended the input while keys were taken in, for the next read to act on.
    std::optional<ProgramEnd> endTakenIn_;
    // Where the way out puts the prompt, as prepareWayOut takes it; it is prepared again
    // only when that changes. -1 before anything is drawn: nothing to give back then.
    int wayOutPlace_ = -1;
};

}  // namespace tasto
