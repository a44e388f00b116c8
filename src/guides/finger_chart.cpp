/*
 * Paints the keyboard chart in layers and holds it until Enter: the outline and title, the blocks
 * of the keys, the finger names, and last the lines that lead from the names down between the
 * keys. Tables fix the positions, and showFingerChart walks them and passes their entries to the
 * drawing functions. The tables depend on one another: the line patterns are cut to fit the gaps
 * between the key blocks, so moving a key row means redoing the patterns beside it.
 */
#include "guides/finger_chart.h"

#include <array>

#include "screen/screenkit.h"

namespace tasto {

namespace {

constexpr uint8_t fullBlock = 219;

struct KeyRow {
    int topRow;
    int firstColumn;
    // One element makes one key, so the Č of the home row gets a single block like the other
    // letters.
    TextView labels;
    uint8_t blockColour;
    uint8_t labelColour;
    uint8_t labelBackground;
};

// The home row, where the fingers rest, is the one with yellow labels.
constexpr auto keyRows = std::to_array<KeyRow>({
    {9, 4, "1234567890"_cp, colour::green, colour::white, colour::green},
    {13, 6, "QWERTZUIOP"_cp, colour::green, colour::white, colour::green},
    {17, 8, "ASDFGHJKLČ"_cp, colour::green, colour::yellow, colour::green},
    {21, 11, "YXCVBNM,."_cp, colour::green, colour::white, colour::green},
});

struct ChartText {
    int row;
    TextView text;
};

constexpr auto fingerNames = std::to_array<ChartText>({
    {6, "  L  I  J  E  V  A     R  U  K  A  ║  D  E  S  N  A     R  U  K  A"_cp},
    {7, "                                   ║"_cp},
    {8, " Mali   Prsten  Sred.    Kažiprst     Kažiprst    Sred. Prsten   Mali"_cp},
});

// Both rows are inclusive, and the same pattern is drawn on each row from first to last.
struct LineRows {
    int firstRow;
    int lastRow;
    std::string_view pattern;
};

// The lines run down from the finger names through the gaps of the key rows, stepping
// right below the digit row and the upper letter row, and left below the home row.
constexpr int lineColumnOrigin = 4;
// With the origin at 4, the first i of the first pattern, at place 6, falls in column 10, inside
// the gap between the first two digit keys (columns 4 to 8 and 11 to 15). On row 12 the c_b covers
// columns 10 to 12 and so meets the i of the next pattern, at 4 + 8 = 12.
constexpr auto fingerLineRows = std::to_array<LineRows>({
    {8, 11, "     i      i      i             i            i      i      i"},
    {12, 12, "     c_b    c_b    c_b           c_b          c_b    c_b    c_b"},
    {13, 15, "       i      i      i             i            i      i      i"},
    {16, 16, "       c_b    c_b    c_b           c_b          c_b    c_b    c_b"},
    {17, 19, "         i      i      i             i            i      i      i"},
    {20, 20, "     a___d  a___d  a___d         a___d        a___d  a___d  a___d"},
    {21, 23, "     i      i      i             i            i      i      i"},
});

struct LineGlyph {
    char patternCharacter;
    uint8_t code;
};

constexpr auto lineGlyphs = std::to_array<LineGlyph>({
    {'i', 186},  // ║
    {'_', 205},  // ═
    {'a', 201},  // ╔
    {'b', 187},  // ╗
    {'c', 200},  // ╚
    {'d', 188},  // ╝
});

}  // namespace

void drawKeyRow(int firstColumn, int topRow, uint8_t blockColour, uint8_t labelColour,
                uint8_t labelBackground, TextView labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        int left = firstColumn + 7 * static_cast<int>(i);
        // Set anew for each key, because the label of the key before has left its own colours in
        // force.
        setForeground(blockColour);
        setBackground(blockColour);
        for (int row = topRow; row < topRow + 3; ++row) {
            moveCursor(left, row);
            for (int column = 0; column < 5; ++column) writeChar(fullBlock);
        }
        setForeground(labelColour);
        setBackground(labelBackground);
        moveCursor(left + 2, topRow + 1);
        writeChar(static_cast<uint8_t>(labels[i]));
    }
    useTextColour();
    useSchemeBackground();
}

void drawFingerLines(int columnOrigin, int row, std::string_view pattern) {
    useAccentColour();
    useSchemeBackground();
    for (std::size_t n = 1; n <= pattern.size(); ++n) {
        for (const LineGlyph& glyph : lineGlyphs) {
            if (glyph.patternCharacter != pattern[n - 1]) continue;
            moveCursor(columnOrigin + static_cast<int>(n), row);
            writeChar(glyph.code);
        }
    }
}

void showFingerChart() {
    constexpr TextView foot = "< Enter - kraj >"_cp;
    drawScreenOutline(foot);
    writeMenuItem(3, 3,
                  "Položaj prstiju: prsti se odmaraju na žutim slovima (A-S-D-F---J-K-L-Č)"_cp);
    for (const KeyRow& keys : keyRows)
        drawKeyRow(keys.firstColumn, keys.topRow, keys.blockColour, keys.labelColour,
                   keys.labelBackground, keys.labels);
    // drawKeyRow leaves the text colour in force, so the accent is chosen again here. Names and
    // lines share row 8, so the lines must come after the names.
    useAccentColour();
    for (const ChartText& line : fingerNames) writeAtLeft(line.row, line.text);
    for (const LineRows& lines : fingerLineRows)
        for (int row = lines.firstRow; row <= lines.lastRow; ++row)
            drawFingerLines(lineColumnOrigin, row, lines.pattern);
    parkCursor();
    waitForEnter(footSpots(foot));
}

}  // namespace tasto
