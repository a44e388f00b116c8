#pragma once
// The terminal's rules, the same over every backend: Ctrl+C ends the program as Ctrl+Break
// did; a terminal smaller than the screen gets a notice instead, and keys wait while it
// shows, so none acts on what the user cannot see; the screen stands centred in a larger
// one; the cursor shows only while a line is typed in. Frames carry only the cells that
// changed since the last one.

#include <cstdint>
#include <optional>
#include <vector>

#include "dos/devices.h"
#include "dos/frame_builder.h"
#include "dos/text_screen.h"

namespace tasto {

class TerminalRules {
public:
    // Frames show `screen`, which must outlive the rules.
    TerminalRules(Terminal& terminal, const TextScreen& screen);

    // Sends what changed on the screen since the last frame, or the notice in its place.
    void present();
    // Whether a key can be taken now.
    bool keyReady() const { return nextKey_ < keys_.size() && !tooSmall_; }
    // Waits until a key can be taken, at most `timeout` when one is given; false when the
    // time is up, or sooner when the terminal changed or a key came that must wait.
    bool waitForKey(std::optional<Milliseconds> timeout);
    // The next key; only when keyReady().
    uint8_t takeKey();
    // When the key last taken came in, where the terminal told it; none where it did not.
    std::optional<Milliseconds> arrivalOfKeyTaken() const { return arrivalOfKeyTaken_; }
    // Takes in the keys the terminal already has, without waiting: before a pause or a
    // tone, so that a Ctrl+C typed meanwhile ends the program at once.
    void takeWaitingKeys();
    // Whether frames show the cursor where the screen has it.
    void showCursor(bool shown) { cursorShown_ = shown; }
    // The terminal clears itself in its own colours, which stand for a screen blanked in
    // light grey on black; the screen must be that blank already.
    void clearTerminal();

private:
    void fit();
    void readKeys(std::optional<Milliseconds> timeout);

    Terminal& terminal_;
    const TextScreen& screen_;
    FrameBuilder frames_;
    TerminalSize size_;
    bool tooSmall_ = false;
    // The notice for a terminal too small, while it is still to be shown.
    bool noticeDue_ = false;
    bool cursorShown_ = false;
    // Keys taken from the terminal, from nextKey_ on not yet read. The buffer is kept
    // between keys, so taking one costs no allocation.
    std::vector<uint8_t> keys_;
    // Beside each key, when it came in, as the terminal told it.
    std::vector<std::optional<Milliseconds>> arrivals_;
    std::size_t nextKey_ = 0;
    std::optional<Milliseconds> arrivalOfKeyTaken_;
    // The last code taken was the 0 of an extended key: the next one is its scan code.
    bool scanCodeNext_ = false;
};

}  // namespace tasto
