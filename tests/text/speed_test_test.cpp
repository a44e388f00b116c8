#include <gtest/gtest.h>

#include <string>

#include "support/session.h"
#include "support/utf8_text.h"

namespace tasto::test {
namespace {

Session startScreen(TimeOfDay time = {10, 0, 0, 0}) {
    SessionSetup setup;
    setup.time = time;
    Session run = Session::fresh(setup);
    run.keys("\r").keys("k");
    return run;
}

Session measuring(TimeOfDay time = {10, 0, 0, 0}) {
    Session run = startScreen(time);
    run.keys(" ");
    return run;
}

// The figure and the bar on row 17, from column 3.
std::string meter(const Session& run) {
    return trimmed(run.text(3, 17, 76));
}

struct Summary {
    std::string duration, keysPerMinute, wordsPerMinute;
};

Summary summaryOf(const Session& run) {
    return {trimmed(run.text(5, 19, 40)), trimmed(run.text(5, 21, 40)),
            trimmed(run.text(5, 22, 40))};
}

TEST(SpeedTest, StartScreenWaitsForSpaceAlone) {
    Session run = startScreen();
    EXPECT_EQ(run.text(3, 3, 22), "► Koliko brzo tipkam ?");
    EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
    EXPECT_EQ(run.text(26, 25, 28), "< Space - početak mjerenja >");
    EXPECT_EQ(run.text(7, 5, 67),
              " Unesite tekst bilo koje duljine. Kad ste gotovi, stisnite <Enter>:");
    EXPECT_EQ(run.cell(8, 5).foreground, 14);
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);

    int before = run.changedFrames();
    run.keys("\x1b\b\rx").extendedKey(72).extendedKey(75);
    EXPECT_EQ(run.changedFrames(), before);
    run.keys(" ");
    EXPECT_EQ(run.text(25, 25, 30), "< Enter - završetak mjerenja >");
    EXPECT_EQ(run.cursorColumn(), 10);
    EXPECT_EQ(run.cursorRow(), 7);
}

TEST(SpeedTest, EnterWithinTheFirstSecondRatesNothing) {
    Session run = measuring();
    run.waitMs(900).keys("\r");
    EXPECT_EQ(meter(run), "[  0]▓▒░");
    EXPECT_EQ(run.cell(8, 17).foreground, 14);  // still the accent colour of the start
    EXPECT_EQ(run.cell(3, 17).background, 4);
    EXPECT_EQ(run.cell(8, 17).background, 1);
    Summary summary = summaryOf(run);
    EXPECT_EQ(summary.duration, "Mjerenje je trajalo: 0 sek");
    EXPECT_EQ(summary.keysPerMinute, "Tipki po minuti:        0");
    EXPECT_EQ(summary.wordsPerMinute, "Riječi po minuti:       0");
    EXPECT_EQ(run.text(32, 25, 16), "< Enter - kraj >");
    EXPECT_EQ(run.text(1, 25, 1), "└");

    run.keys(" x\x1b");
    EXPECT_EQ(run.text(32, 25, 16), "< Enter - kraj >");
    run.keys("\r");
    EXPECT_EQ(run.text(18, 3, 8), "< Uvod >");
}

TEST(SpeedTest, HundredKeysOverAMinute) {
    Session run = measuring();
    run.keys(std::string(99, 'a')).wait(60).keys("\r");
    EXPECT_EQ(meter(run), "[100]" + repeated("█", 6) + "▓▒░");
    EXPECT_EQ(run.cell(3, 17).foreground, 15);
    EXPECT_EQ(run.cell(8, 17).foreground, 14);
    EXPECT_EQ(run.cell(14, 17).foreground, 14);
    Summary summary = summaryOf(run);
    EXPECT_EQ(summary.duration, "Mjerenje je trajalo: 60 sek");
    EXPECT_EQ(summary.keysPerMinute, "Tipki po minuti:      100");
    EXPECT_EQ(summary.wordsPerMinute, "Riječi po minuti:      20");
}

TEST(SpeedTest, TimeStoppedByCtrlZIsNotMeasured) {
    Session run = measuring();
    run.keys(std::string(50, 'a')).wait(30).stop(125.5).keys(std::string(49, 'a')).wait(30);
    run.keys("\r");
    EXPECT_EQ(meter(run), "[100]" + repeated("█", 6) + "▓▒░");
    Summary summary = summaryOf(run);
    EXPECT_EQ(summary.duration, "Mjerenje je trajalo: 60 sek");
    EXPECT_EQ(summary.keysPerMinute, "Tipki po minuti:      100");
}

TEST(SpeedTest, BarGetsItsFirstBlockAtFifteen) {
    Session run = measuring();
    run.keys(std::string(13, 'a')).wait(60).keys("a");
    EXPECT_EQ(meter(run), "[ 14]▓▒░");
    EXPECT_EQ(run.cell(8, 17).foreground, 15);
    run.keys("a");
    EXPECT_EQ(meter(run), "[ 15]█▓▒░");
    EXPECT_EQ(run.cell(8, 17).foreground, 14);
    EXPECT_EQ(run.cell(9, 17).foreground, 14);
}

TEST(SpeedTest, FigureIsNeverCappedButTheBarAndSummaryAre) {
    Session run = measuring();
    run.keys(std::string(19, 'a')).wait(1).keys("\r");
    // The bar starts at column 8 whatever the figure's width.
    EXPECT_EQ(run.text(3, 17, 5), "[1200");
    EXPECT_EQ(trimmed(run.text(8, 17, 71)), repeated("█", 66) + "▓▒░");
    Summary summary = summaryOf(run);
    EXPECT_EQ(summary.duration, "Mjerenje je trajalo: 1 sek");
    EXPECT_EQ(summary.keysPerMinute, "Tipki po minuti:     1000");
    EXPECT_EQ(summary.wordsPerMinute, "Riječi po minuti:     200");
}

TEST(SpeedTest, SlowerRateRemovesTheLongerBar) {
    Session run = measuring();
    run.keys(std::string(9, 'a')).wait(1).keys("a");
    EXPECT_EQ(meter(run), "[600]" + repeated("█", 40) + "▓▒░");
    run.wait(59).keys("a");
    EXPECT_EQ(meter(run), "[ 11]▓▒░");
}

TEST(SpeedTest, EchoedControlCodesActAndExtendedKeysCountTwice) {
    Session run = measuring();
    run.keys("abc\bX").keys("\n").keys("yz\bQ").codes({7});
    EXPECT_EQ(run.text(10, 7, 4), "abX ");
    EXPECT_EQ(run.text(10, 8, 5), "   yQ");
    EXPECT_EQ(run.bells(), 1);
    run.extendedKey(72);
    EXPECT_EQ(run.text(13, 8, 4), "yQ H");
    run.wait(60).keys("\r");
    // 5 + 1 + 4 + 1 keys, the arrow's two codes and the Enter.
    EXPECT_EQ(run.text(5, 21, 25), "Tipki po minuti:       14");
}

// Every key is typing, with no one character due, until the summary waits for Enter.
TEST(SpeedTest, TheTerminalIsToldOfFreeTypingAndItsEnd) {
    Session run = measuring();
    run.keys("ab\t");
    EXPECT_EQ(run.keyUses().back(), (KeyUse{true, std::nullopt, {}}));
    std::size_t typed = run.keyUses().size();
    run.keys("\r");
    // Only the summary's wait, with its foot's Enter.
    ASSERT_EQ(run.keyUses().size(), typed + 1);
    EXPECT_FALSE(run.keyUses().back().typing);
    ASSERT_EQ(run.keyUses().back().spots.size(), 1u);
    EXPECT_EQ(run.keyUses().back().spots[0].key, 13);
}

TEST(SpeedTest, TypingPastTheBottomScrollsTheWindow) {
    Session run = measuring();
    std::string rows;
    for (char c = 'a'; c < 'a' + 9; ++c) rows += std::string(61, c);
    run.keys(rows);
    // Filling the bottom row scrolls at once, so the ninth row has gone up too.
    EXPECT_EQ(run.text(10, 7, 61), std::string(61, 'c'));
    EXPECT_EQ(run.text(10, 13, 61), std::string(61, 'i'));
    EXPECT_EQ(run.text(10, 14, 61), std::string(61, ' '));
    EXPECT_EQ(run.text(9, 13, 1), " ");
    EXPECT_EQ(run.text(71, 13, 1), " ");
    EXPECT_EQ(run.cursorColumn(), 10);
    EXPECT_EQ(run.cursorRow(), 14);
}

TEST(SpeedTest, MeasurementOverMidnightGetsTheDayBack) {
    Session run = measuring({23, 59, 30, 0});
    run.keys(std::string(99, 'a')).wait(60).keys("\r");
    EXPECT_EQ(meter(run), "[100]" + repeated("█", 6) + "▓▒░");
    EXPECT_EQ(summaryOf(run).duration, "Mjerenje je trajalo: 60 sek");
}

}  // namespace
}  // namespace tasto::test
