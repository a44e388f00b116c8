#include "exercise/pointer_and_meter.h"

#include <gtest/gtest.h>

#include "drill/drill_session.h"
#include "support/queued_devices.h"

namespace tasto {
namespace {

using test::drillColumn;
using test::Session;
using test::typeDealt;

// The blocks of the bar on a meter row from `column`, all in the accent colour.
int blocksFrom(const Session& run, int row, int column) {
    int blocks = 0;
    while (run.cell(column + blocks, row).code == 219) {
        EXPECT_EQ(run.cell(column + blocks, row).foreground, 14);
        ++blocks;
    }
    return blocks;
}

TEST(PointerAndMeter, PointerStandsOverThePositionToBeTyped) {
    Session run = Session::fresh();
    run.keys("\r").keys("s").keys(" ");
    EXPECT_EQ(run.text(3, 9, 3), "  ▲");
    EXPECT_EQ(run.text(3, 10, 3), "  │");
    EXPECT_EQ(run.text(3, 12, 3), "  │");
    EXPECT_EQ(run.text(3, 13, 3), "  ▼");
    EXPECT_EQ(run.cell(5, 9).foreground, 15);

    typeDealt(run, 1, 4);
    const char* glyphs[] = {"▲", "│", "│", "│", "▼"};
    for (int row = 9; row <= 13; ++row) {
        if (row == 11) continue;  // the meter's row
        EXPECT_EQ(run.text(3, row, 11), std::string(10, ' ') + glyphs[row - 9]) << row;
    }
    EXPECT_EQ(run.text(11, 11, 3), "  │");
    EXPECT_EQ(run.cursorColumn(), drillColumn(5));
    EXPECT_EQ(run.cursorRow(), 14);
}

TEST(PointerAndMeter, FigureAndBarFollowTheRate) {
    struct Case {
        int typed;    // keys typed before the meter is read
        int seconds;  // after Space
        const char* figure;
        int blocks;
    };
    const Case cases[] = {
        {0, 0, "[  0]", 0},   {1, 30, "[  4]", 0}, {1, 24, "[  5]", 1},
        {24, 6, "[250]", 50}, {4, 1, "[300]", 50}, {15, 8, "[120]", 24},
    };
    for (const Case& c : cases) {
        Session run = Session::fresh();
        run.keys("\r").keys("s").keys(" ").wait(c.seconds);
        typeDealt(run, 1, c.typed);
        EXPECT_EQ(run.text(3, 11, 5), c.figure) << c.figure;
        for (int column = 3; column <= 7; ++column) {
            EXPECT_EQ(run.cell(column, 11).background, 4) << c.figure;
            EXPECT_EQ(run.cell(column, 11).foreground, 15) << c.figure;
        }
        EXPECT_EQ(blocksFrom(run, 11, 8), c.blocks) << c.figure;
        int shades = 8 + c.blocks;
        EXPECT_EQ(run.text(shades, 11, 3), "▓▒░") << c.figure;
        EXPECT_EQ(run.cell(shades, 11).foreground, c.blocks > 0 ? 14 : 15) << c.figure;
        EXPECT_EQ(run.cell(shades, 11).background, 1) << c.figure;
        EXPECT_EQ(run.cursorRow(), 14);
    }
}

TEST(PointerAndMeter, SwitchedOffOnlyThePointerMoves) {
    Session run = Session::fresh();
    run.keys("\r").keys("m").keys("s").keys(" ").wait(5);
    typeDealt(run, 1, 4);
    std::string row11 = "│" + std::string(11, ' ') + "│";
    EXPECT_EQ(run.row(11), row11 + std::string(65, ' ') + "│");
    EXPECT_EQ(run.text(13, 9, 1), "▲");
}

class SentencePointerAndMeter : public ::testing::Test {
protected:
    void SetUp() override {
        useSchemeBackground();
        useTextColour();
        clearWindow();
        // Leftovers under the display show what the pointer and the meter clear.
        for (int row = 10; row <= 14; ++row) {
            moveCursor(1, row);
            writeText(Text(79, 'x'));
        }
        setWindow(10, 15, 68, 15);
        moveCursor(4, 1);
    }
    std::string text(int column, int row, int length) {
        std::string codes;
        for (int c = column; c < column + length; ++c)
            codes += static_cast<char>(consoleScreen().cell(c, row).code);
        return cp852ToUtf8(codes);
    }
    void setClock(DaySeconds seconds) { devices.elapsedMs = seconds * 1000L; }

    test::QueuedDevices devices;
    ConsoleBinding console{devices.devices()};
};

TEST_F(SentencePointerAndMeter, DrawsBelowTheDisplayAndReturnsToTheTypingWindow) {
    setClock(100);
    showSentencePointerAndMeter({.time = 100}, 4, 123);
    EXPECT_EQ(text(11, 10, 4), "x ▲x");
    EXPECT_EQ(text(11, 11, 4), "x │x");
    EXPECT_EQ(text(11, 13, 4), "x │x");
    EXPECT_EQ(text(11, 14, 4), "x ▼x");
    EXPECT_EQ(text(1, 12, 12), "xx[  0]▓▒░  ");
    EXPECT_EQ(text(68, 12, 12), " xxxxxxxxxxx");
    EXPECT_EQ(consoleScreen().window(), (Window{10, 15, 68, 15}));
    EXPECT_EQ(cursorColumn(), 4);
    EXPECT_EQ(cursorRow(), 1);
}

TEST_F(SentencePointerAndMeter, RateOfTheLastLineStaysRightIn32Bits) {
    setClock(101);
    showSentencePointerAndMeter({.time = 100}, 59, 298 * 59 + 59);
    EXPECT_EQ(text(3, 12, 9), "[1058460]");
    EXPECT_EQ(text(12 + 50, 12, 4), "▓▒░ ");
    EXPECT_EQ(text(66, 10, 4), "x ▲x");
}

TEST_F(SentencePointerAndMeter, SwitchedOffTheRowIsStillClearedFromColumn9) {
    runState().settings.speedMeterOn = false;
    setClock(160);
    showSentencePointerAndMeter({.time = 100}, 1, 2);
    EXPECT_EQ(text(1, 12, 11), "xxxxxxxx │ ");  // the pointer's shaft at column 10
    EXPECT_EQ(text(68, 12, 2), " x");
}

}  // namespace
}  // namespace tasto
