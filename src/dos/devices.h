#pragma once
// The devices under the emulated console: the only seams between the program and the
// operating system. The real ones live in the backends; the tests script their own.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dos/exercise_record.h"
#include "dos/files.h"
#include "dos/frame_diff.h"
#include "dos/text_screen.h"

namespace tasto {

using Milliseconds = std::chrono::milliseconds;

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// One step of a speaker signal: a tone of `hz`, or silence when `hz` is 0.
struct ToneStep {
    unsigned hz;
    unsigned ms;
    friend bool operator==(const ToneStep&, const ToneStep&) = default;
};

// The size of a display in cells.
struct TerminalSize {
    int columns = TextScreen::columns;
    int rows = TextScreen::rows;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// One frame for a display: what changed on the screen since the frame before, where the
// screen stands on the display, and the cursor.
struct Frame {
    // The changed cells in screen coordinates, top to bottom, left to right; after a
    // repaint every cell of the screen.
    std::span<const CellRun> runs;
    // The whole screen as it is now; the cells outside the runs show on the display
    // already.
    const TextScreen& screen;
    // The display's column and row of a screen cell are its own plus these: the screen
    // stands centred in a larger display.
    int columnOffset = 0;
    int rowOffset = 0;
    // What the display shows is unknown or lost: it is cleared in its own colours before
    // the runs are drawn.
    bool repaint = false;
    // Whether the display's cursor shows, at the screen's cursor; hidden when not.
    bool cursorShown = false;
};

// A place of the screen that stands for a key: a menu's line, or the part of a page's
// foot that names a key. A display that can be pointed at (a tap, a click) takes a touch
// there as that key.
struct KeySpot {
    // The first cell, both from 1, and the number of cells along the row.
    int column = 1;
    int row = 1;
    int width = 0;
    // The code the key gives, as readKeyCode returns it.
    uint8_t key = 0;
    friend bool operator==(const KeySpot&, const KeySpot&) = default;
};

// What the program reads its next keys for.
struct KeyUse {
    // Typing in an exercise, where every key counts, Tab and Escape too; otherwise a menu,
    // a page or a line of input, which read only keys of their own.
    bool typing = false;
    // The character due, in CP852, where typing has one (the speed test has none).
    std::optional<uint8_t> due;
    // Outside typing, the places of the screen that stand for the keys read.
    std::vector<KeySpot> spots;
    friend bool operator==(const KeyUse&, const KeyUse&) = default;
};

// A display with a keyboard: the bottom of the console, all a backend has to provide.
// The console keeps the rules above it (Ctrl+C ends the program, the notice while the
// display is too small and the keys held meanwhile, the centring, the cursor during line
// input), so a backend only draws what it is given and hands keys on.
class Terminal {
public:
    virtual ~Terminal() = default;
    // The display's size in cells now.
    virtual TerminalSize size() = 0;
    // True, once, when the size has changed or what the display showed was lost since
    // the last call (a resize, the program resumed after a stop); the console then
    // measures it again and repaints.
    virtual bool takeChange() = 0;
    // Draws the frame.
    virtual void present(const Frame& frame) = 0;
    // Clears the display in its own colours and shows the UTF-8 text from its top-left
    // corner, in place of the screen; the next frame is a repaint.
    virtual void showNotice(std::string_view text) = 0;
    // Clears the whole display in its own colours with the cursor at its top-left corner:
    // the program's end leaves it as a clear command would.
    virtual void clear() = 0;
    // Rings the bell now (code 7 written to the screen).
    virtual void ringBell() = 0;
    // Waits for keys, at most `timeout` when one is given, else until one comes, and
    // appends to `codes` the DOS codes of every key that has come: a character as its
    // CP852 code, an extended key as 0 and then its scan code. Returns with none when the
    // time is up, or sooner when the display changed (see takeChange).
    virtual void readKeys(std::optional<Milliseconds> timeout, std::vector<uint8_t>& codes) = 0;
    // How long the program has been stopped in all (Ctrl+Z until it was brought back): time
    // in which nobody typed, which the exercises leave out. A display that cannot stop the
    // program keeps the default.
    virtual Milliseconds timeStopped() { return Milliseconds(0); }
    // When the keys the last readKeys gave came in, on the clock's monotonic reading, where
    // the display knows it better than the moment they are read: keys typed while the
    // program sounded a signal or paused are read only after it. None: as they are read.
    virtual std::optional<Milliseconds> arrivalOfKeysRead() { return std::nullopt; }
    // Told before a wait for keys whenever what they are read for has changed; at the start
    // they are not for typing. A display may then keep for itself the keys no screen reads
    // (the browser's Tab, outside typing) and say the character due; a terminal has no use
    // for it.
    virtual void useKeysFor(const KeyUse&) {}
};

class Speaker {
public:
    virtual ~Speaker() = default;
    // Sounds the steps one after the other and returns when they have had their time;
    // keys typed meanwhile stay buffered.
    virtual void play(std::span<const ToneStep> steps) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() = 0;
    virtual void sleepFor(Milliseconds duration) = 0;
    // A reading that only moves on, from any start, for measuring in milliseconds what
    // the time of day with its whole seconds cannot; the screens' rates keep to now().
    virtual Milliseconds monotonic() = 0;
};

struct Devices {
    Terminal& terminal;
    Speaker& speaker;
    Clock& clock;
    FileServices& files;
    // Where finished exercises are kept; none when the journal is off.
    ExerciseJournal* journal = nullptr;
};

}  // namespace tasto
