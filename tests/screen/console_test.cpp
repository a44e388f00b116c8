#include "screen/console.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dos/colours.h"
#include "support/queued_devices.h"
#include "support/scripted_terminal.h"

namespace tasto {
namespace {

using test::QueuedDevices;
using test::ScriptedTerminal;

struct LineCase {
    const char* name;
    std::vector<uint8_t> keys;
    std::size_t capacity;
    std::string expected;
    std::string echoed;  // columns 1.. of row 1 afterwards
};

std::string rowOne(int length) {
    std::string out;
    for (int c = 1; c <= length; ++c) out += static_cast<char>(consoleScreen().cell(c, 1).code);
    return out;
}

TEST(ReadLineInput, EditsAndEchoesAsTheKeysSay) {
    const LineCase cases[] = {
        {"plain", {'a', 'b', 'c', 13}, 255, "abc", "abc   "},
        {"backspace", {'a', 'b', 8, 'c', 13}, 255, "ac", "ac    "},
        {"backspace on empty", {8, 'x', 13}, 255, "x", "x     "},
        {"escape clears", {'a', 'b', 27, 'z', 13}, 255, "z", "z     "},
        {"extended keys and controls", {0, 68, 'a', 9, 0, 75, 1, 13}, 255, "a", "a     "},
        {"capacity cuts", {'a', 'b', 'c', 'd', 13}, 2, "ab", "abcd  "},
        {"cp852 letters", {159, 231, 13}, 255, "\x9f\xe7", "\x9f\xe7    "},
    };
    for (const LineCase& c : cases) {
        QueuedDevices devices;
        devices.keys.assign(c.keys.begin(), c.keys.end());
        ConsoleBinding binding(devices.devices());
        EXPECT_EQ(readLineInput(c.capacity).codes(), c.expected) << c.name;
        EXPECT_EQ(rowOne(6), c.echoed) << c.name;
        EXPECT_EQ(cursorColumn(), 1) << c.name;
        EXPECT_EQ(cursorRow(), 2) << c.name;
    }
}

TEST(ReadLineInput, TakesAtMost126AndCanMaskTheEcho) {
    QueuedDevices devices;
    for (int i = 0; i < 130; ++i) devices.keys.push_back('x');
    devices.keys.push_back(13);
    ConsoleBinding binding(devices.devices());
    EXPECT_EQ(readLineInput(255).size(), 126u);

    devices.keys = {'p', 'w', 8, 'q', 13};
    clearWindow();
    EXPECT_EQ(readLineInput(255, '*'), "pq"_cp);
    EXPECT_EQ(rowOne(3), "** ");
}

TEST(Console, UsedBeforeItIsBoundStopsWithALineThatSaysSo) {
    EXPECT_DEATH(writeText("x"_cp), "the console is used before it is bound");
    EXPECT_DEATH(readKeyCode(), "the console is used before it is bound");
}

TEST(Console, PresentsBeforeEveryWait) {
    QueuedDevices devices;
    devices.keys = {'a'};
    ConsoleBinding binding(devices.devices());
    writeText("x"_cp);
    EXPECT_EQ(devices.terminal.frames.size(), 0u);
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(devices.terminal.frames.size(), 1u);
    EXPECT_EQ(readKeyCode(), 'a');  // already buffered: no wait, no frame
    EXPECT_EQ(devices.terminal.frames.size(), 1u);
    pauseMs(1);
    EXPECT_EQ(devices.terminal.frames.size(), 2u);
    writeNumber(42, 5);
    writeNumber(-7);
    EXPECT_EQ(rowOne(8), "x   42-7");
}

struct ConsoleOn {
    explicit ConsoleOn(ScriptedTerminal& terminal)
        : binding({terminal, devices, devices, devices.files}) {}
    QueuedDevices devices;
    ConsoleBinding binding;
};

int exitCodeOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
    return -1;
}

TEST(TerminalRules, CtrlCEndsTheProgramAtOnceAndKeysBeforeItStayUnread) {
    {
        ScriptedTerminal terminal;
        terminal.batches = {{'a', 'b', 3, 'c'}};
        ConsoleOn console(terminal);
        EXPECT_EQ(exitCodeOf([] { readKeyCode(); }), 130);
    }
    // The scan code after an extended key's 0 is no Ctrl+C.
    ScriptedTerminal terminal;
    terminal.batches = {{0, 3, 'x'}};
    ConsoleOn console(terminal);
    EXPECT_EQ(readKeyCode(), 0);
    EXPECT_EQ(readKeyCode(), 3);
    EXPECT_EQ(readKeyCode(), 'x');
}

TEST(TerminalRules, APauseOrAToneTakesTheKeysTypedBeforeSoCtrlCActsThere) {
    for (bool tone : {false, true}) {
        ScriptedTerminal terminal;
        terminal.batches = {{'a'}, {3}};
        ConsoleOn console(terminal);
        EXPECT_EQ(exitCodeOf([&] {
                      if (tone) {
                          ToneStep step{440, 100};
                          playTones({&step, 1});
                      } else {
                          pauseMs(100);
                      }
                  }),
                  130)
            << tone;
        // It ended before the pause or the tone had its time.
        EXPECT_EQ(console.devices.elapsedMs, 0) << tone;
    }
}

TEST(TerminalRules, ASmallTerminalGetsANoticeAndKeysWaitUntilTheScreenShows) {
    ScriptedTerminal terminal;
    terminal.terminalSize = {60, 20};
    terminal.batches = {{'a'}};
    ConsoleOn console(terminal);
    writeText("x"_cp);
    EXPECT_FALSE(keyWaiting());
    ASSERT_EQ(terminal.notices, std::vector<std::string>{
                                    "TASTO treba prozor od barem 80x25 znakova; ovaj ima 60x20."});
    EXPECT_TRUE(terminal.frames.empty());

    // Ctrl+C still ends the program under the notice.
    terminal.batches = {{3}};
    EXPECT_EQ(exitCodeOf([] { keyWaiting(); }), 130);

    // Grown while the program waits for a key: the screen comes back centred, whole, and
    // the key held meanwhile is read.
    terminal.atRead = [&](auto) { terminal.resize(100, 30); };
    EXPECT_EQ(readKeyCode(), 'a');
    ASSERT_EQ(terminal.frames.size(), 1u);
    const ScriptedTerminal::Shown& frame = terminal.frames.back();
    EXPECT_EQ(frame.columnOffset, 10);
    EXPECT_EQ(frame.rowOffset, 2);
    EXPECT_TRUE(frame.repaint);
    EXPECT_EQ(frame.runs, 25u);
    EXPECT_EQ(terminal.drawn, consoleScreen().cells());
}

TEST(TerminalRules, FramesCarryOnlyWhatChangedUntilTheTerminalIsLost) {
    ScriptedTerminal terminal;
    ConsoleOn console(terminal);
    presentScreen();
    ASSERT_EQ(terminal.frames.size(), 1u);
    EXPECT_TRUE(terminal.frames[0].repaint);
    moveCursor(5, 3);
    writeText("ab"_cp);
    moveCursor(5, 9);
    writeText("c"_cp);
    presentScreen();
    presentScreen();
    ASSERT_EQ(terminal.frames.size(), 3u);
    EXPECT_FALSE(terminal.frames[1].repaint);
    EXPECT_EQ(terminal.frames[1].runs, 2u);
    EXPECT_EQ(terminal.frames[2].runs, 0u);
    EXPECT_EQ(terminal.drawn, consoleScreen().cells());

    terminal.changed = true;  // resumed after a stop, say: what it showed is gone
    presentScreen();
    EXPECT_TRUE(terminal.frames.back().repaint);
    EXPECT_EQ(terminal.frames.back().runs, 25u);
    EXPECT_EQ(terminal.frames.back().columnOffset, 0);
}

TEST(TerminalRules, TheLastClearIsTheTerminalsOwn) {
    ScriptedTerminal terminal;
    ConsoleOn console(terminal);
    setBackground(colour::blue);
    setWindow(10, 10, 20, 20);
    writeText("left over"_cp);
    presentScreen();
    clearTerminal();
    EXPECT_EQ(terminal.clears, 1);
    // The screen is blank in light grey on black, which the terminal's clear stands for:
    // the frame after it sends nothing.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(consoleScreen().cell(column, row), Cell{}) << column << "," << row;
    presentScreen();
    EXPECT_EQ(terminal.frames.back().runs, 0u);
}

TEST(TerminalRules, TheCursorShowsOnlyWhileALineIsTypedIn) {
    ScriptedTerminal terminal;
    terminal.batches = {{'a'}, {'b'}, {13}, {'z'}};
    ConsoleOn console(terminal);
    EXPECT_EQ(readLineInput(10), "ab"_cp);
    EXPECT_EQ(readKeyCode(), 'z');
    std::vector<bool> shown;
    for (const ScriptedTerminal::Shown& frame : terminal.frames) shown.push_back(frame.cursorShown);
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false}));
}

}  // namespace
}  // namespace tasto
