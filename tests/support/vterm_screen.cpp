#include "support/vterm_screen.h"

#include <vterm.h>

#include "dos/cp852.h"
#include "support/utf8_text.h"

namespace tasto::test {

namespace {

int paletteNumber(const VTermColor& colour, bool isForeground) {
    if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return defaultColour;
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return defaultColour - 1;  // never asked for
    return colour.indexed.idx;
}

int onTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean != 0;
    return 1;
}

const VTermScreenCallbacks callbacks = {
    nullptr, nullptr, nullptr, onTermProp, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

VtermScreen::VtermScreen(int columns, int rows)
    : vterm_(vterm_new(rows, columns)), screen_(nullptr), columns_(columns), rows_(rows) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_set_callbacks(screen_, &callbacks, &cursorVisible_);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
    vterm_free(vterm_);
}

void VtermScreen::feed(std::string_view bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VtermScreen::resize(int columns, int rows) {
    vterm_set_size(vterm_, rows, columns);
    columns_ = columns;
    rows_ = rows;
}

void VtermScreen::setBoldIsBright(bool on) {
    vterm_state_set_bold_highbright(vterm_obtain_state(vterm_), on ? 1 : 0);
}

ShownCell VtermScreen::cell(int column, int row) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return {c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]), paletteNumber(c.fg, true),
            paletteNumber(c.bg, false), c.attrs.blink != 0, c.attrs.bold != 0};
}

std::string VtermScreen::text(int column, int row, int length) const {
    std::string out;
    for (int c = column; c < column + length; ++c) appendUtf8(out, cell(c, row).glyph);
    return out;
}

bool VtermScreen::showsAt(int column, int row, std::string_view utf8) const {
    return text(column, row, glyphCount(utf8)) == utf8;
}

std::string VtermScreen::rowWith(std::string_view utf8) const {
    for (int row = 1; row <= rows_; ++row) {
        std::string line = text(1, row, columns_);
        if (line.find(utf8) != std::string::npos) return line;
    }
    return {};
}

int VtermScreen::cursorColumn() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.col + 1;
}

int VtermScreen::cursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.row + 1;
}

}  // namespace tasto::test
