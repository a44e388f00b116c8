#include "guides/clock_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/screenkit.h"

namespace tasto {

namespace {

constexpr uint8_t fullBlock = 219;

constexpr int glyphColumns = 4;
constexpr int glyphRows = 5;

struct BigGlyph {
    char character;
    // 4 columns by 5 rows, row after row from the top: "1" a block, "0" an empty cell.
    std::string_view cells;
};

constexpr auto bigDigitFont = std::to_array<BigGlyph>({
    {'0', "11111001100110011111"},
    {'1', "00100010001000100010"},
    {'2', "11110001111110001111"},
    {'3', "11110001111100011111"},
    {'4', "10011001111100010001"},
    {'5', "11111000111100011111"},
    {'6', "11111000111110011111"},
    {'7', "11110001000100100010"},
    {'8', "11111001111110011111"},
    {'9', "11111001111100011111"},
    {':', "00000010000000100000"},
});

static_assert(std::all_of(bigDigitFont.begin(), bigDigitFont.end(), [](const BigGlyph& glyph) {
    return glyph.cells.size() == glyphColumns * glyphRows;
}));

bool sameSecond(const TimeOfDay& a, const TimeOfDay& b) {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

// Until the clock's next second begins, from the hundredths already gone in this one.
Milliseconds untilNextSecond(const TimeOfDay& now) {
    return Milliseconds((100 - now.hundredths) * 10);
}

void drawBigTime(const TimeOfDay& now) {
    // The whole face is cleared first: a glyph writes only its block cells, so a narrow
    // digit alone would leave the wider one before it standing.
    setWindow(9, 9, 70, 16);
    clearWindow();
    setWindow(1, 1, 80, 25);
    std::string face =
        twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);
    for (std::size_t n = 1; n <= face.size(); ++n)
        drawBigGlyph(face[n - 1], 10 + 6 * static_cast<int>(n));
    parkCursor();
}

}  // namespace

std::string twoDigits(int value) {
    std::string digits = std::to_string(value);
    return digits.size() == 1 ? "0" + digits : digits;
}

void drawBigGlyph(char character, int columnOrigin) {
    for (const BigGlyph& glyph : bigDigitFont) {
        if (glyph.character != character) continue;
        for (int j = 0; j < glyphRows; ++j) {
            for (int k = 1; k <= glyphColumns; ++k) {
                if (glyph.cells[static_cast<std::size_t>(glyphColumns * j + k - 1)] != '1')
                    continue;
                moveCursor(columnOrigin + k, 10 + j);
                writeChar(fullBlock);
            }
        }
    }
}

void showClock() {
    constexpr TextView foot = "< Enter - kraj >"_cp;
    drawScreenOutline(foot);
    const std::vector<KeySpot> spots = footSpots(foot);
    writeMenuItem(3, 3, "Točno vrijeme:"_cp);
    std::optional<TimeOfDay> shown;
    for (;;) {
        TimeOfDay now = readClock();
        if (!shown || !sameSecond(*shown, now)) {
            drawBigTime(now);
            shown = now;
        }
        // Sleeping on the keyboard until the second is up keeps an idle clock off the
        // processor, and still wakes in time for the next redraw or at once for a key.
        if (waitForKey(untilNextSecond(now), spots) && readKeyCode(spots) == key::enter) return;
    }
}

}  // namespace tasto
