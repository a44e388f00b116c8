#include "screen/screenkit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/queued_devices.h"

namespace tasto {
namespace {

using test::QueuedDevices;

class ScreenKit : public ::testing::Test {
protected:
    std::string row(int r, int from, int to) {
        return cp852ToUtf8([&] {
            std::string codes;
            for (int c = from; c <= to; ++c)
                codes += static_cast<char>(consoleScreen().cell(c, r).code);
            return codes;
        }());
    }
    QueuedDevices devices;
    ConsoleBinding console{devices.devices()};
};

TEST_F(ScreenKit, FramesOfTheSmallestSizesHaveOnlyCorners) {
    drawSingleFrame(2, 2, 3, 3);
    EXPECT_EQ(row(2, 1, 4), " ┌┐ ");
    EXPECT_EQ(row(3, 1, 4), " └┘ ");
    drawDoubleFrame(10, 5, 14, 7);
    EXPECT_EQ(row(5, 10, 14), "╔═══╗");
    EXPECT_EQ(row(6, 10, 14), "║   ║");
    EXPECT_EQ(row(7, 10, 14), "╚═══╝");
    EXPECT_EQ(cursorColumn(), 80);
    EXPECT_EQ(cursorRow(), 25);
}

TEST_F(ScreenKit, WriteCentredColumns) {
    struct Case {
        std::size_t length;
        int column;
    };
    for (Case c : {Case{23, 29}, Case{52, 14}, Case{79, 1}, Case{0, 40}, Case{100, 1}}) {
        writeCentred(4, Text(c.length, 'x'));
        if (c.length == 0) {
            EXPECT_EQ(cursorColumn(), 40);
        }
        EXPECT_EQ(consoleScreen().cell(c.column, 4).code, c.length ? 'x' : ' ') << c.length;
        if (c.column > 1) {
            EXPECT_EQ(consoleScreen().cell(c.column - 1, 4).code, ' ') << c.length;
        }
        clearWindow();
    }
}

TEST_F(ScreenKit, MenuItemHighlightsItsFirstLetterAndLeavesTheTextColour) {
    writeMenuItem(5, 6, "Z"_cp);
    EXPECT_EQ(row(6, 5, 7), "► Z");
    for (int c = 5; c <= 7; ++c) EXPECT_EQ(consoleScreen().cell(c, 6).foreground(), 14);
    EXPECT_EQ(consoleScreen().attribute() & 0x0F, 15);
}

TEST_F(ScreenKit, MenuKeysAreUpperCasedAndOthersIgnored) {
    constexpr std::array<uint8_t, 4> hotkeys = {'0', 'A', 'I', 'Z'};
    devices.keys = {'Q', 'X', ' ', 13, 159, 'z'};
    EXPECT_EQ(readMenuKey(hotkeys), 'Z');
    EXPECT_TRUE(devices.keys.empty());
    devices.keys = {0, 73};
    EXPECT_EQ(readMenuKey(hotkeys), 'I');
    devices.keys = {'a', 0, 28, 27};
    EXPECT_FALSE(waitEnterOrEscape());
    devices.keys = {'x', 13};
    EXPECT_TRUE(waitEnterOrEscape());
    EXPECT_EQ(row(1, 1, 3), "   ");  // no echo
}

// A test whose keys run out fails there and then, with the screen that waited.
TEST_F(ScreenKit, AWaitForAKeyNeverQueuedFailsAtOnceWithTheScreen) {
    writeCentred(12, "Čeka se tipka"_cp);
    devices.keys = {'x'};
    EXPECT_EQ(readKeyCode(), 'x');
    EXPECT_FALSE(keyWaiting());
    try {
        waitForEnter();
        ADD_FAILURE() << "the wait returned";
    } catch (const test::OutOfKeys& outOfKeys) {
        EXPECT_NE(
            std::string(outOfKeys.what()).find("\n" + std::string(33, ' ') + "Čeka se tipka\n"),
            std::string::npos)
            << outOfKeys.what();
    }
    EXPECT_THROW(waitForKey(Milliseconds(500)), test::OutOfKeys);
}

TEST_F(ScreenKit, SignalsSoundTheirTonesOnlyWhenSwitchedOn) {
    errorSignal();
    EXPECT_EQ(devices.played,
              (std::vector<ToneStep>{{250, 100}, {200, 100}, {150, 100}, {100, 100}}));
    devices.played.clear();
    farewellSignal();
    ASSERT_EQ(devices.played.size(), 9u);
    EXPECT_EQ(devices.played.front(), (ToneStep{500, 180}));
    EXPECT_EQ(devices.played.back(), (ToneStep{4500, 20}));
    devices.played.clear();
    warningSignal();
    EXPECT_EQ(devices.played, (std::vector<ToneStep>{{800, 500}}));
    toggleSoundSignals();
    devices.played.clear();
    long before = devices.elapsedMs;
    errorSignal();
    warningSignal();
    farewellSignal();
    EXPECT_TRUE(devices.played.empty());
    EXPECT_EQ(devices.elapsedMs, before);
}

TEST_F(ScreenKit, SecondsOfDay) {
    devices.elapsedMs = 19L * 3600 * 1000 + 990;
    EXPECT_EQ(secondsOfDay(), 68400);
    devices.elapsedMs = 86399L * 1000 + 500;
    EXPECT_EQ(secondsOfDay(), 86399);
}

TEST_F(ScreenKit, SchemeSixCyclesToOneAndClearsInBlue) {
    runState().colours = colourScheme(6);
    writeText("x"_cp);
    cycleColourScheme();
    EXPECT_EQ(runState().colours.schemeNumber, 1);
    EXPECT_EQ(consoleScreen().cell(1, 1).code, ' ');
    EXPECT_EQ(consoleScreen().cell(1, 1).background(), 1);
}

}  // namespace
}  // namespace tasto
