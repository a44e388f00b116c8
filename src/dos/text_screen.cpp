#include "dos/text_screen.h"

#include "dos/key_path.h"

namespace tasto {

TASTO_KEY_PATH void TextScreen::moveCursor(int column, int row) {
    int screenColumn = window_.left + column - 1;
    int screenRow = window_.top + row - 1;
    if (column < 1 || row < 1 || screenColumn > window_.right || screenRow > window_.bottom) return;
    cursorColumn_ = screenColumn;
    cursorRow_ = screenRow;
}

TASTO_KEY_PATH void TextScreen::setWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > columns || bottom > rows || left > right || top > bottom)
        return;
    window_ = {left, top, right, bottom};
    cursorColumn_ = left;
    cursorRow_ = top;
}

void TextScreen::clearWindow() {
    for (int row = window_.top; row <= window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column)
            cells_[row - 1][column - 1] = Cell{' ', attribute_};
        noteWrite(row);
    }
    cursorColumn_ = window_.left;
    cursorRow_ = window_.top;
}

TASTO_KEY_PATH void TextScreen::setForeground(int colour) {
    uint8_t blink = colour >= 16 ? 0x80 : 0;
    attribute_ = static_cast<uint8_t>((attribute_ & 0x70) | (colour & 0x0F) | blink);
}

TASTO_KEY_PATH void TextScreen::setBackground(int colour) {
    attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

TASTO_KEY_PATH void TextScreen::write(uint8_t code) {
    switch (code) {
        case 7:
            ++bells_;
            return;
        case 8:
            if (cursorColumn_ > window_.left) --cursorColumn_;
            return;
        case 10:
            lineFeed();
            return;
        case 13:
            cursorColumn_ = window_.left;
            return;
        default:
            break;
    }
    cells_[cursorRow_ - 1][cursorColumn_ - 1] = Cell{code, attribute_};
    noteWrite(cursorRow_);
    if (++cursorColumn_ > window_.right) {
        cursorColumn_ = window_.left;
        lineFeed();
    }
}

// The same as writing the codes one by one: each stretch of glyphs that fits before the
// window's right edge is laid in at once, and a control or the wrap at the edge follows
// the rule for one code.
TASTO_KEY_PATH void TextScreen::write(TextView text) {
    std::string_view codes = text.codes();
    auto isControl = [](char c) { return c == 7 || c == 8 || c == 10 || c == 13; };
    while (!codes.empty()) {
        // The cursor stands inside the window, so there is room for one glyph at least.
        std::size_t room = static_cast<std::size_t>(window_.right - cursorColumn_) + 1;
        std::size_t glyphs = 0;
        while (glyphs < room && glyphs < codes.size() && !isControl(codes[glyphs])) ++glyphs;
        if (glyphs == 0) {
            write(static_cast<uint8_t>(codes.front()));
            codes.remove_prefix(1);
            continue;
        }
        Cell* cell = &cells_[cursorRow_ - 1][cursorColumn_ - 1];
        for (std::size_t i = 0; i < glyphs; ++i)
            cell[i] = Cell{static_cast<uint8_t>(codes[i]), attribute_};
        writes_ += glyphs;
        rowWrittenAt_[cursorRow_ - 1] = writes_;
        cursorColumn_ += static_cast<int>(glyphs);
        if (cursorColumn_ > window_.right) {
            cursorColumn_ = window_.left;
            lineFeed();
        }
        codes.remove_prefix(glyphs);
    }
}

TASTO_KEY_PATH void TextScreen::lineFeed() {
    if (cursorRow_ < window_.bottom)
        ++cursorRow_;
    else
        scrollWindowUp();
}

void TextScreen::scrollWindowUp() {
    for (int row = window_.top; row < window_.bottom; ++row) {
        for (int column = window_.left; column <= window_.right; ++column)
            cells_[row - 1][column - 1] = cells_[row][column - 1];
        noteWrite(row);
    }
    for (int column = window_.left; column <= window_.right; ++column)
        cells_[window_.bottom - 1][column - 1] = Cell{' ', attribute_};
    noteWrite(window_.bottom);
}

}  // namespace tasto
