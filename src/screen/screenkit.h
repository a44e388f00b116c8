#pragma once
// The look and feel every screen shares: colour roles from six schemes, frames, centred
// and left-aligned lines, menu lines with a highlighted hotkey, key waits, the three
// speaker signals, the two switches, and the one clock reading of timed exercises.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "dos/colours.h"
#include "screen/console.h"

namespace tasto {

// Time of day in whole seconds since midnight.
using DaySeconds = int32_t;

inline constexpr int16_t colourSchemeCount = 6;
// The scheme's colours; `number` is 1 to 6.
ColourState colourScheme(int16_t number);

inline constexpr TextView programHeader = "< TASTO - verzija 1.0 >"_cp;

void useTextColour();
void useAccentColour();
// The accent colour blinking, as warnings and ratings show.
void useBlinkingAccentColour();
// The text colour blinking, as the messages on red show.
void useBlinkingTextColour();
void useSchemeBackground();
void cycleColourScheme();

void drawDoubleFrame(int left, int top, int right, int bottom);
void drawSingleFrame(int left, int top, int right, int bottom);
void writeCentred(int row, TextView text);
// The column writeCentred starts the text at.
int centredColumn(TextView text);
void writeAtLeft(int row, TextView text);
void writeMenuItem(int column, int row, TextView text);
// The whole of a line written centred on `row`, as a spot for `key`.
KeySpot centredSpot(int row, TextView text, uint8_t key);
// The letters of "[D/N]" in a question written from (column, row), each with its bracket:
// spots for D and N.
std::vector<KeySpot> yesNoSpots(int column, int row, TextView question);
// The parts of a foot written centred on row 25 that name a key ("< Enter - kraj >",
// "< ESC - izlaz >", "< SPACE - ... >"), each a spot for its key.
std::vector<KeySpot> footSpots(TextView foot);

// The cursor waits at the bottom-right cell, which nothing is ever written to.
void parkCursor();

// Remembers the window and the cursor's place in it, and puts both back when it goes: for
// what draws outside a caller's window and must leave the caller's typing where it was.
class KeptWindow {
public:
    KeptWindow();
    ~KeptWindow();
    KeptWindow(const KeptWindow&) = delete;
    KeptWindow& operator=(const KeptWindow&) = delete;

    const Window& window() const { return window_; }

private:
    Window window_;
    int column_;
    int row_;
};

// The outline most screens share: cleared in the scheme's background, the single frame,
// `header` centred on row 1 and `footer` on row 25 in the accent colour (an empty footer
// leaves the frame), the text colour in force afterwards.
void drawScreenOutline(TextView footer, TextView header = programHeader);

// The waits for keys tell the terminal of `spots`, the places of the screen that stand for
// the keys they read.
bool waitEnterOrEscape(std::span<const KeySpot> spots = {});
// Parks the cursor and reads codes until one, upper-cased, is among `hotkeys` (upper-case
// letters and other codes); returns it upper-cased. Others are taken and ignored.
uint8_t readMenuKey(std::span<const uint8_t> hotkeys, std::span<const KeySpot> spots = {});
// Reads codes until one of `accepted` comes, and returns it; others are taken and ignored.
uint8_t waitForKeyIn(std::initializer_list<uint8_t> accepted, std::span<const KeySpot> spots = {});
void waitForEnter(std::span<const KeySpot> spots = {});
// Reads codes until D or N in either case; true for D.
bool askYesNo(std::span<const KeySpot> spots = {});

void warningSignal();
void errorSignal();
void farewellSignal();

void toggleSoundSignals();
void toggleSpeedMeter();

DaySeconds secondsOfDay();

}  // namespace tasto
