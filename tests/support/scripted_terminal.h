#pragma once
// The terminal of the tests: a display of the size the test sets, which records every
// frame, notice, clear, bell and key use the console asks of it, and hands over keys in the
// batches the test gives, one batch a read. Where a harness keeps a script of its own (keys
// mixed with pauses and stops, or a queue that must not run dry), it feeds the batches at
// each read.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/devices.h"
#include "dos/frame_diff.h"
#include "dos/text_screen.h"

namespace tasto::test {

class ScriptedTerminal final : public Terminal {
public:
    // What a frame asked of the display, beyond its cells.
    struct Shown {
        std::size_t runs;
        int columnOffset, rowOffset;
        bool repaint, cursorShown;
    };

    TerminalSize terminalSize;
    // The size changed or what the display showed was lost, until the console takes it.
    bool changed = false;
    std::deque<std::vector<uint8_t>> batches;
    // Runs at each read, before the next batch is handed over.
    std::function<void(std::optional<Milliseconds> timeout)> atRead;
    // How long the program has been stopped, as the terminal counts it.
    Milliseconds stopped{0};

    std::vector<Shown> frames;
    // The frames that showed a screen other than the one before.
    int changedFrames = 0;
    // The screen as last presented, and the cells the frames' runs have drawn.
    TextScreen shown;
    TextScreen::Cells drawn{};
    std::vector<std::string> notices;
    int clears = 0;
    int bells = 0;
    std::vector<KeyUse> keyUses;

    // The display takes another size, as a window resized.
    void resize(int columns, int rows) {
        terminalSize = {columns, rows};
        changed = true;
    }

    TerminalSize size() override { return terminalSize; }
    bool takeChange() override { return std::exchange(changed, false); }
    void present(const Frame& frame) override {
        frames.push_back({frame.runs.size(), frame.columnOffset, frame.rowOffset, frame.repaint,
                          frame.cursorShown});
        if (!(frame.screen == shown)) ++changedFrames;
        shown = frame.screen;
        applyRuns(frame.runs, drawn);
    }
    void showNotice(std::string_view text) override { notices.emplace_back(text); }
    void clear() override { ++clears; }
    void ringBell() override { ++bells; }
    void readKeys(std::optional<Milliseconds> timeout, std::vector<uint8_t>& codes) override {
        if (atRead) atRead(timeout);
        if (batches.empty()) return;
        codes.insert(codes.end(), batches.front().begin(), batches.front().end());
        batches.pop_front();
    }
    Milliseconds timeStopped() override { return stopped; }
    void useKeysFor(const KeyUse& use) override { keyUses.push_back(use); }
};

}  // namespace tasto::test
