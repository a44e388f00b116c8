#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/session.h"

namespace tasto::test {
namespace {

struct KeyRowText {
    int topRow;
    int firstColumn;
    std::string labels;
    int labelColour;
};

const KeyRowText keyRows[] = {
    {9, 4, "1234567890", 15},
    {13, 6, "QWERTZUIOP", 15},
    {17, 8, "ASDFGHJKLČ", 14},
    {21, 11, "YXCVBNM,.", 15},
};

const std::map<int, std::string> fingerNames = {
    {6, "  L  I  J  E  V  A     R  U  K  A  ║  D  E  S  N  A     R  U  K  A"},
    {7, "                                   ║"},
    {8, " Mali   Prsten  Sred.    Kažiprst     Kažiprst    Sred. Prsten   Mali"},
};

struct LineCells {
    std::vector<int> rows;
    std::string glyphs;  // drawn from each of the columns on
    std::vector<int> columns;
};

const LineCells fingerLines[] = {
    {{8, 9, 10, 11}, "║", {10, 17, 24, 38, 51, 58, 65}},
    {{12}, "╚═╗", {10, 17, 24, 38, 51, 58, 65}},
    {{13, 14, 15}, "║", {12, 19, 26, 40, 53, 60, 67}},
    {{16}, "╚═╗", {12, 19, 26, 40, 53, 60, 67}},
    {{17, 18, 19}, "║", {14, 21, 28, 42, 55, 62, 69}},
    {{20}, "╔═══╝", {10, 17, 24, 38, 51, 58, 65}},
    {{21, 22, 23}, "║", {10, 17, 24, 38, 51, 58, 65}},
};

std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, length));
        i += length;
    }
    return out;
}

// What one cell of the chart's rows 6 to 23 should hold.
struct Expected {
    std::string glyph = " ";
    int foreground = -1;  // -1: a blank, whose foreground does not show
    int background = -1;  // -1: the scheme's
};

using Picture = std::map<int, std::map<int, Expected>>;

// The chart as the tables describe it, built up in drawing order. A line that would fall
// on a block or a name's letter fails here: the tables themselves must keep them apart.
Picture chartPicture(int accent) {
    Picture picture;
    for (int row = 6; row <= 23; ++row)
        for (int column = 2; column <= 78; ++column) picture[row][column] = {};
    for (const KeyRowText& keys : keyRows) {
        std::vector<std::string> labels = characters(keys.labels);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            int left = keys.firstColumn + 7 * static_cast<int>(i);
            for (int row = keys.topRow; row < keys.topRow + 3; ++row)
                for (int column = left; column < left + 5; ++column)
                    picture[row][column] = {"█", 2, 2};
            picture[keys.topRow + 1][left + 2] = {labels[i], keys.labelColour, 2};
        }
    }
    for (const auto& [row, text] : fingerNames) {
        std::vector<std::string> glyphs = characters(text);
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] != " ") picture[row][3 + static_cast<int>(i)] = {glyphs[i], accent, -1};
    }
    for (const LineCells& lines : fingerLines) {
        std::vector<std::string> glyphs = characters(lines.glyphs);
        for (int row : lines.rows) {
            for (int first : lines.columns) {
                for (std::size_t i = 0; i < glyphs.size(); ++i) {
                    Expected& cell = picture[row][first + static_cast<int>(i)];
                    EXPECT_EQ(cell.glyph, " ") << "a line over " << first + i << "," << row;
                    cell = {glyphs[i], accent, -1};
                }
            }
        }
    }
    return picture;
}

Session chart(const std::string& menuKeys) {
    Session run = Session::fresh();
    run.keys("\r").keys(menuKeys).keys("p");
    return run;
}

TEST(FingerChart, DrawsBlocksNamesAndLinesCellByCellInTheSchemeInForce) {
    struct Scheme {
        std::string menuKeys;
        int text, accent, background;
    };
    for (const Scheme& scheme : {Scheme{"", 15, 14, 1}, Scheme{"nnnnn", 0, 1, 7}}) {
        SCOPED_TRACE("scheme keys \"" + scheme.menuKeys + "\"");
        Session run = chart(scheme.menuKeys);
        EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
        EXPECT_EQ(run.text(32, 25, 16), "< Enter - kraj >");
        EXPECT_EQ(run.cell(29, 1).foreground, scheme.accent);
        EXPECT_EQ(run.cell(32, 25).foreground, scheme.accent);
        EXPECT_EQ(run.cell(1, 1).foreground, scheme.text);
        EXPECT_EQ(run.text(2, 3, 77),
                  " ► Položaj prstiju: prsti se odmaraju na žutim slovima (A-S-D-F---J-K-L-Č)   ");
        EXPECT_EQ(run.cell(5, 3).foreground, scheme.accent);
        EXPECT_EQ(run.cell(6, 3).foreground, scheme.text);
        EXPECT_EQ(run.text(2, 24, 77), std::string(77, ' '));
        for (const auto& [row, cells] : chartPicture(scheme.accent)) {
            for (const auto& [column, expected] : cells) {
                SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
                CellView cell = run.cell(column, row);
                EXPECT_EQ(cell.glyph, expected.glyph);
                if (expected.foreground >= 0) {
                    EXPECT_EQ(cell.foreground, expected.foreground);
                }
                EXPECT_EQ(cell.background,
                          expected.background >= 0 ? expected.background : scheme.background);
                EXPECT_FALSE(cell.blink);
            }
        }
        EXPECT_EQ(run.cursorColumn(), 80);
        EXPECT_EQ(run.cursorRow(), 25);
    }
}

TEST(FingerChart, OnlyEnterLeaves) {
    Session run = chart("");
    int changed = run.changedFrames();
    run.keys("\x1b").keys("p q").extendedKey(68).extendedKey(73);
    EXPECT_EQ(run.changedFrames(), changed);
    EXPECT_EQ(run.text(32, 25, 16), "< Enter - kraj >");
    run.keys("\r");
    EXPECT_EQ(run.text(14, 25, 52), "< Odaberite opciju pritiskom na osvijetljeno slovo >");
}

}  // namespace
}  // namespace tasto::test
