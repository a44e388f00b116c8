#pragma once
// The live keys-per-minute figure and its bar, shared by the meters of the typing exercises
// and by the speed test: the figure on red at column 3, then a block in the accent colour
// for every so many keys a minute and three fading shades.

#include <cstdint>
#include <optional>

#include "dos/text_screen.h"

namespace tasto {

struct RateBar {
    // In force while the bar is drawn; the caller's window and cursor come back afterwards.
    Window window;
    // Within the window.
    int row;
    // The figure is shown as it is; the bar stops growing at this rate.
    int32_t largestRate;
    int32_t ratePerBlock;
    // A row that is the bar's alone is blanked after the figure and has its bar start at a
    // fixed column; otherwise the caller has cleared the row and the bar follows the figure.
    int blanksAfterFigure = 0;
    std::optional<int> barColumn;
};

// The meter of the drill and of the sentence exercise, on `row` of the whole screen.
constexpr RateBar exerciseMeter(int row) {
    return {Window{}, row, 250, 5, 0, std::nullopt};
}

// The speed test's rate on row 17, with the whole screen but its last column as the window,
// so that neither the figure nor the blanks after it ever reach the bottom-right cell.
inline constexpr RateBar speedTestRate{{1, 1, 79, 25}, 17, 1000, 15, 70, 8};

// The column of the bar's window just after the last shade of the bar drawn for `rate`.
int rateBarEnd(const RateBar& bar, int32_t rate);

// Draws `rate` and its bar, leaving the text colour in force. Returns the rate as the bar
// took it: at most the largest.
int32_t drawRateBar(const RateBar& bar, int32_t rate);

}  // namespace tasto
