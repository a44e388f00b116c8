#pragma once
// The video memory of the emulated console: 80x25 cells of a CP852 code and a DOS
// attribute, the current window, the cursor, the colours in force, and the write rules
// (wrap at the window's right edge, scroll inside the window, codes 7, 8, 10 and 13 as
// controls). Pure: nothing here touches a device.

#include <array>
#include <cstdint>
#include <string_view>

#include "dos/cp852.h"

namespace tasto {

// A DOS attribute byte: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
struct Cell {
    uint8_t code = ' ';
    uint8_t attribute = 0x07;

    int foreground() const { return attribute & 0x0F; }
    int background() const { return (attribute >> 4) & 0x07; }
    bool blink() const { return (attribute & 0x80) != 0; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Screen columns and rows of a window, 1-based and inclusive.
struct Window {
    int left = 1, top = 1, right = 80, bottom = 25;
    friend bool operator==(const Window&, const Window&) = default;
};

class TextScreen {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;
    using Cells = std::array<std::array<Cell, columns>, rows>;

    // A cell by its screen column and row, 1-based.
    const Cell& cell(int column, int row) const { return cells_[row - 1][column - 1]; }
    const Cells& cells() const { return cells_; }

    // Positions are relative to the window; one outside it is ignored.
    void moveCursor(int column, int row);
    // Screen coordinates; an impossible rectangle is ignored. The cursor goes to the
    // window's top-left.
    void setWindow(int left, int top, int right, int bottom);
    // Blanks the window in the colours in force; the cursor goes to (1, 1).
    void clearWindow();
    // Below 16 the colour itself with blink off; from 16 on, the value mod 16 blinking.
    void setForeground(int colour);
    // The value mod 8; foreground and blink are kept.
    void setBackground(int colour);
    void setAttribute(uint8_t attribute) { attribute_ = attribute; }

    void write(uint8_t code);
    void write(TextView codes);

    int cursorColumn() const { return cursorColumn_ - window_.left + 1; }
    int cursorRow() const { return cursorRow_ - window_.top + 1; }
    int cursorScreenColumn() const { return cursorColumn_; }
    int cursorScreenRow() const { return cursorRow_; }
    const Window& window() const { return window_; }
    uint8_t attribute() const { return attribute_; }

    // Code 7 rings the bell rather than printing; the console hands the rings on.
    int takeBells() {
        int n = bells_;
        bells_ = 0;
        return n;
    }

    // Every write of a cell counts one on, and each row keeps the count of its last write:
    // a display that keeps the count of its last frame compares only the rows written since.
    uint64_t writeCount() const { return writes_; }
    uint64_t rowWrittenAt(int row) const { return rowWrittenAt_[row - 1]; }

    friend bool operator==(const TextScreen& a, const TextScreen& b) {
        return a.cells_ == b.cells_;
    }

private:
    void lineFeed();
    void scrollWindowUp();
    void noteWrite(int row) { rowWrittenAt_[row - 1] = ++writes_; }

    Cells cells_{};
    uint64_t writes_ = 0;
    std::array<uint64_t, rows> rowWrittenAt_{};
    Window window_{};
    int cursorColumn_ = 1;  // screen coordinates
    int cursorRow_ = 1;
    uint8_t attribute_ = 0x07;
    int bells_ = 0;
};

}  // namespace tasto
