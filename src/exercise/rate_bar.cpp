#include "exercise/rate_bar.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "dos/cp852.h"
#include "dos/key_path.h"
#include "screen/screenkit.h"

namespace tasto {

namespace {

// A row of full blocks (█), as long as the longest bar, and the fading shades ▓ ▒ ░.
constexpr std::array<char, TextScreen::columns> fullBlocks = [] {
    std::array<char, TextScreen::columns> blocks{};
    blocks.fill(static_cast<char>(219));
    return blocks;
}();
constexpr TextView fadingShades = "▓▒░"_cp;

TASTO_KEY_PATH std::size_t blocksOf(const RateBar& bar, int32_t rate) {
    return static_cast<std::size_t>(
        std::max(0, std::min(rate, bar.largestRate) / bar.ratePerBlock));
}

}  // namespace

TASTO_KEY_PATH int rateBarEnd(const RateBar& bar, int32_t rate) {
    // The figure is "[", at least three digits and "]" from column 3.
    int figureEnd = 3 + 2 + std::max(3, static_cast<int>(DecimalCodes(rate).size()));
    int barStart = bar.barColumn.value_or(figureEnd + bar.blanksAfterFigure);
    return barStart + static_cast<int>(blocksOf(bar, rate) + fadingShades.size());
}

TASTO_KEY_PATH int32_t drawRateBar(const RateBar& bar, int32_t rate) {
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
    std::size_t blocks = blocksOf(bar, rate);
    if (blocks > 0) {
        useAccentColour();
        writeText(TextView::fromCodes({fullBlocks.data(), std::min(blocks, fullBlocks.size())}));
    }
    writeText(fadingShades);
    useTextColour();
    return rate;
}

}  // namespace tasto
