#include "dos/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace tasto {
namespace {

std::string rowText(const TextScreen& s, int row, int from, int to) {
    std::string out;
    for (int c = from; c <= to; ++c) out += static_cast<char>(s.cell(c, row).code);
    return out;
}

TEST(TextScreen, WrapsAtTheWindowEdgeAndScrollsInsideIt) {
    TextScreen s;
    s.moveCursor(1, 25);
    s.write("outside"_cp);
    s.setWindow(10, 5, 14, 6);
    s.write("abcdefghij"_cp);
    // "abcde" scrolled out of the top row when "fghij" filled the last and wrapped.
    EXPECT_EQ(rowText(s, 5, 10, 14), "fghij");
    EXPECT_EQ(rowText(s, 6, 10, 14), "     ");
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(rowText(s, 5, 9, 9), " ");
    EXPECT_EQ(rowText(s, 25, 1, 7), "outside");
}

TEST(TextScreen, ControlCodesMoveTheCursor) {
    TextScreen s;
    s.setWindow(5, 3, 20, 4);
    s.write(TextView::fromCodes("ab\bX"));
    EXPECT_EQ(rowText(s, 3, 5, 6), "aX");
    s.write(TextView::fromCodes("\r"));
    EXPECT_EQ(s.cursorColumn(), 1);
    s.write(TextView::fromCodes("\b\b"));  // never past the left edge
    EXPECT_EQ(s.cursorColumn(), 1);
    s.write(TextView::fromCodes("\n\n"));  // a line feed on the last row scrolls
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(rowText(s, 3, 5, 6), "  ");
    s.write(TextView::fromCodes("\a"));
    EXPECT_EQ(s.takeBells(), 1);
    EXPECT_EQ(s.takeBells(), 0);
    EXPECT_EQ(s.cursorColumn(), 1);
}

// A text written at once does what its codes written one by one do: the cells, the cursor,
// the bells, and the counts of the rows written, over windows, wraps, scrolls and controls.
TEST(TextScreen, ATextIsItsCodesOneByOne) {
    std::mt19937 random(25);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const char codes[] = {'a', 'b', ' ', '\x84', '\xdb', 7, 8, 10, 13};
    TextScreen whole, byCode;
    for (int step = 0; step < 400; ++step) {
        if (pick(0, 9) == 0) {
            int left = pick(1, 80), top = pick(1, 25);
            int right = std::min(80, left + pick(0, 12)), bottom = std::min(25, top + pick(0, 3));
            whole.setWindow(left, top, right, bottom);
            byCode.setWindow(left, top, right, bottom);
        }
        Text text;
        for (int n = pick(0, 40); n > 0; --n)
            text += codes[pick(0, static_cast<int>(sizeof codes) - 1)];
        whole.setForeground(step % 16);
        byCode.setForeground(step % 16);
        whole.write(text);
        for (char c : text) byCode.write(static_cast<uint8_t>(c));
        ASSERT_EQ(whole, byCode) << step;
        ASSERT_EQ(whole.cursorScreenColumn(), byCode.cursorScreenColumn()) << step;
        ASSERT_EQ(whole.cursorScreenRow(), byCode.cursorScreenRow()) << step;
        ASSERT_EQ(whole.takeBells(), byCode.takeBells()) << step;
        ASSERT_EQ(whole.writeCount(), byCode.writeCount()) << step;
        for (int row = 1; row <= TextScreen::rows; ++row)
            ASSERT_EQ(whole.rowWrittenAt(row), byCode.rowWrittenAt(row)) << step << " " << row;
    }
}

TEST(TextScreen, PositionsOutsideTheWindowAndImpossibleWindowsAreIgnored) {
    TextScreen s;
    s.setWindow(10, 7, 68, 10);
    s.moveCursor(3, 2);
    s.moveCursor(60, 1);
    s.moveCursor(1, 5);
    s.moveCursor(0, 1);
    EXPECT_EQ(s.cursorColumn(), 3);
    EXPECT_EQ(s.cursorRow(), 2);
    for (Window w : {Window{0, 1, 80, 25}, Window{1, 1, 81, 25}, Window{5, 5, 4, 5},
                     Window{1, 9, 80, 8}, Window{1, 1, 80, 26}}) {
        s.setWindow(w.left, w.top, w.right, w.bottom);
        EXPECT_EQ(s.window(), (Window{10, 7, 68, 10}));
    }
}

TEST(TextScreen, ColourArithmetic) {
    TextScreen s;
    s.setBackground(12);
    EXPECT_EQ((s.attribute() >> 4) & 7, 4);
    s.setForeground(31);
    EXPECT_EQ(s.attribute() & 0x0F, 15);
    EXPECT_TRUE(s.attribute() & 0x80);
    EXPECT_EQ((s.attribute() >> 4) & 7, 4);
    s.setForeground(14);
    EXPECT_EQ(s.attribute(), 0x4E);
    s.setForeground(30);
    s.setBackground(1);
    EXPECT_EQ(s.attribute(), 0x9E);
    s.clearWindow();
    EXPECT_EQ(s.cell(80, 25).attribute, 0x9E);
    EXPECT_EQ(s.cell(80, 25).code, ' ');
}

}  // namespace
}  // namespace tasto
