#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "support/session.h"

namespace tasto::test {
namespace {

// Each glyph's five rows, top to bottom: 1 a block, 0 an empty cell.
const std::map<char, std::array<std::string, 5>> font = {
    {'0', {"1111", "1001", "1001", "1001", "1111"}},
    {'1', {"0010", "0010", "0010", "0010", "0010"}},
    {'2', {"1111", "0001", "1111", "1000", "1111"}},
    {'3', {"1111", "0001", "1111", "0001", "1111"}},
    {'4', {"1001", "1001", "1111", "0001", "0001"}},
    {'5', {"1111", "1000", "1111", "0001", "1111"}},
    {'6', {"1111", "1000", "1111", "1001", "1111"}},
    {'7', {"1111", "0001", "0001", "0010", "0010"}},
    {'8', {"1111", "1001", "1111", "1001", "1111"}},
    {'9', {"1111", "1001", "1111", "0001", "1111"}},
    {':', {"0000", "0010", "0000", "0010", "0000"}},
};

// The face area from column 2 to 78, rows 4 to 24, as it must read for `face`: the glyphs
// from columns 17, 23, … 59 on rows 10 to 14, nothing else.
void expectFace(const Session& run, const std::string& face, int digitColour, int background) {
    SCOPED_TRACE(face);
    for (int row = 4; row <= 24; ++row) {
        std::string expected(77, ' ');
        if (row >= 10 && row <= 14)
            for (std::size_t n = 0; n < face.size(); ++n)
                for (std::size_t k = 0; k < 4; ++k)
                    if (font.at(face[n])[static_cast<std::size_t>(row - 10)][k] == '1')
                        expected[15 + 6 * n + k] = '#';
        std::string shown;
        for (int column = 2; column <= 78; ++column) {
            CellView cell = run.cell(column, row);
            shown += cell.glyph == "█" ? '#' : cell.glyph == " " ? ' ' : '?';
            EXPECT_EQ(cell.background, background) << column << "," << row;
            if (cell.glyph == "█") {
                EXPECT_EQ(cell.foreground, digitColour) << column << "," << row;
            }
        }
        EXPECT_EQ(shown, expected) << "row " << row;
    }
}

Session clockAt(TimeOfDay time, const std::string& menuKeys = "") {
    SessionSetup setup;
    setup.time = time;
    Session run = Session::fresh(setup);
    run.keys("\r").keys(menuKeys).keys("t");
    return run;
}

TEST(ClockScreen, ShowsTheTimeAtOnceInTheSchemeInForce) {
    struct Case {
        TimeOfDay time;
        std::string menuKeys;
        std::string face;
        int text, accent, background;
    };
    const Case cases[] = {
        {{9, 5, 3, 0}, "", "09:05:03", 15, 14, 1},
        {{0, 0, 0, 0}, "nnnnn", "00:00:00", 0, 1, 7},
        {{23, 59, 59, 99}, "nn", "23:59:59", 15, 9, 0},
    };
    for (const Case& c : cases) {
        Session run = clockAt(c.time, c.menuKeys);
        expectFace(run, c.face, c.text, c.background);
        EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
        EXPECT_EQ(run.text(32, 25, 16), "< Enter - kraj >");
        EXPECT_EQ(run.text(2, 3, 77), " ► Točno vrijeme:" + std::string(60, ' '));
        EXPECT_EQ(run.cell(29, 1).foreground, c.accent);
        EXPECT_EQ(run.cell(5, 3).foreground, c.accent);
        EXPECT_EQ(run.cell(6, 3).foreground, c.text);
        EXPECT_EQ(run.cell(1, 1).foreground, c.text);
        EXPECT_EQ(run.cursorColumn(), 80);
        EXPECT_EQ(run.cursorRow(), 25);
        EXPECT_EQ(run.now(), c.time);
    }
}

TEST(ClockScreen, RedrawsExactlyWhenTheSecondChanges) {
    Session run = clockAt({23, 59, 58, 40});
    int changed = run.changedFrames();
    run.waitMs(590);
    EXPECT_EQ(run.changedFrames(), changed);
    expectFace(run, "23:59:58", 15, 1);
    run.waitMs(10);
    EXPECT_EQ(run.changedFrames(), changed + 1);
    expectFace(run, "23:59:59", 15, 1);
    run.waitMs(999);
    EXPECT_EQ(run.changedFrames(), changed + 1);
    run.waitMs(1);
    EXPECT_EQ(run.changedFrames(), changed + 2);
    expectFace(run, "00:00:00", 15, 1);
    run.wait(12.5);
    EXPECT_EQ(run.changedFrames(), changed + 14);
    expectFace(run, "00:00:12", 15, 1);
}

TEST(ClockScreen, ANarrowDigitLeavesNoTraceOfAWideOne) {
    Session run = clockAt({18, 58, 8, 0});
    expectFace(run, "18:58:08", 15, 1);
    // Set while the screen waits for the second to end: the next redraw jumps.
    run.setClock({11, 11, 10, 0});
    run.wait(1);
    expectFace(run, "11:11:11", 15, 1);
}

TEST(ClockScreen, OnlyEnterEndsIt) {
    Session run = clockAt({9, 5, 3, 0});
    int changed = run.changedFrames();
    run.keys("\x1b").keys("t q").extendedKey(68).extendedKey(73).codes({10});
    EXPECT_EQ(run.changedFrames(), changed);
    expectFace(run, "09:05:03", 15, 1);
    run.wait(1);
    expectFace(run, "09:05:04", 15, 1);
    long before = run.elapsedMs();
    run.keys("\r");
    EXPECT_EQ(run.elapsedMs(), before);
    EXPECT_EQ(run.text(14, 25, 52), "< Odaberite opciju pritiskom na osvijetljeno slovo >");
    EXPECT_FALSE(run.ended());
}

}  // namespace
}  // namespace tasto::test
