#pragma once
// The real terminal: standard input in raw mode, frames written to standard output as
// UTF-8, one write each, keys decoded into DOS codes. The terminal is given back as it was
// found on every way out: the destructor, a fatal signal, a crash, a vanished terminal.
// No alternate screen: the program's last screen stays, with the shell's prompt below.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dos/devices.h"
#include "dos/text_screen.h"
#include "platform/frame_renderer.h"
#include "platform/key_decoder.h"

namespace tasto {

class PosixTerminal final : public Terminal {
public:
    // Ends the program (ProgramEnd) when standard input is not a terminal.
    PosixTerminal();
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    // Ctrl+C ends the program at the next frame or key read, as Ctrl+Break did; so do
    // SIGINT, SIGTERM and SIGHUP, and the end of the terminal's input.
    void present(const TextScreen& screen) override;
    std::optional<uint8_t> readKey(std::optional<Milliseconds> timeout) override;
    void ringBell() override { ++bells_; }
    void showCursor(bool shown) override { cursorWanted_ = shown; }

private:
    using SteadyClock = std::chrono::steady_clock;

    void takeSignals();
    void fitToTerminal();
    void showFrame();
    bool waitForInput(std::optional<SteadyClock::time_point> until);
    void readInput();
    void take(const std::vector<uint8_t>& codes);
    void writeAll(const std::string& bytes);
    void prepareRestore();

    FrameRenderer renderer_;
    KeyDecoder decoder_;
    std::deque<uint8_t> codes_;
    // The time by which the rest of a started sequence must come.
    SteadyClock::time_point sequenceDeadline_{};
    // The last screen presented, repainted whole after a resize.
    std::optional<TextScreen> screen_;
    std::string frame_;
    // The notice for a terminal too small, while it is still to be shown.
    std::string notice_;
    int bells_ = 0;
    bool tooSmall_ = false;
    bool cursorWanted_ = false;
    // Whether the terminal shows its cursor; it does until the first frame.
    bool cursorShown_ = true;
    // Whether a frame has been sent, so the way out has something to give back.
    bool drawn_ = false;
    // Where the way out prepared last puts the prompt, so it is prepared again only when
    // that changes (see prepareRestore).
    int restorePlace_ = -1;
};

}  // namespace tasto
