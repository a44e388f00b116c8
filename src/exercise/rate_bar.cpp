#include "exercise/rate_bar.h"

#include <algorithm>

#include "screen/screenkit.h"

namespace tasto {

namespace {

constexpr uint8_t fullBlock = 219;
constexpr uint8_t fadingShades[] = {178, 177, 176};  // ▓ ▒ ░

}  // namespace

int32_t drawRateBar(const RateBar& bar, int32_t rate) {
    KeptWindow caller;
    setWindow(bar.window.left, bar.window.top, bar.window.right, bar.window.bottom);

    moveCursor(3, bar.row);
    setBackground(colour::red);
    writeChar('[');
    writeNumber(rate, 3);
    writeChar(']');
    useSchemeBackground();
    rate = std::min(rate, bar.largestRate);
    writeBlanks(bar.blanksAfterFigure);
    if (bar.barColumn) moveCursor(*bar.barColumn, bar.row);
    // The shades stay in the colour in force when there is no block.
    int blocks = std::max(0, rate / bar.ratePerBlock);
    for (int i = 0; i < blocks; ++i) {
        useAccentColour();
        writeChar(fullBlock);
    }
    for (uint8_t shade : fadingShades) writeChar(shade);
    useTextColour();
    return rate;
}

}  // namespace tasto
