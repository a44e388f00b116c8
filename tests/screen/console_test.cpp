#include "screen/console.h"

#include <gtest/gtest.h>

#include "support/queued_devices.h"

namespace tasto {
namespace {

using test::QueuedDevices;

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
        EXPECT_EQ(readLineInput(c.capacity), c.expected) << c.name;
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
    EXPECT_EQ(readLineInput(255, '*'), "pq");
    EXPECT_EQ(rowOne(3), "** ");
}

TEST(Console, PresentsBeforeEveryWait) {
    QueuedDevices devices;
    devices.keys = {'a'};
    ConsoleBinding binding(devices.devices());
    writeText("x");
    EXPECT_EQ(devices.presents, 0);
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(devices.presents, 1);
    EXPECT_EQ(readKeyCode(), 'a');  // already buffered: no wait, no frame
    EXPECT_EQ(devices.presents, 1);
    pauseMs(1);
    EXPECT_EQ(devices.presents, 2);
    writeNumber(42, 5);
    writeNumber(-7);
    EXPECT_EQ(rowOne(8), "x   42-7");
}

}  // namespace
}  // namespace tasto
