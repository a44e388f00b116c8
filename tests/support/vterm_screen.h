#pragma once
// A real terminal emulator (libvterm) to read back what the program sends: the glyph,
// colours and blink of every cell, the cursor, as a user's terminal would show them.

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace tasto::test {

// Colours are palette numbers as the terminal knows them (0 to 15, ANSI order), or
// defaultColour where nothing was asked for.
inline constexpr int defaultColour = -1;

struct ShownCell {
    char32_t glyph;
    int foreground;
    int background;
    bool blink;
    bool bold;
};

// The terminal's palette number for a DOS colour 0 to 15, written out by colour name:
// black, blue, green, cyan, red, magenta, brown, light grey, then their bright forms.
inline constexpr int paletteOfDosColour[16] = {0, 4,  2,  6,  1, 5,  3,  7,
                                               8, 12, 10, 14, 9, 13, 11, 15};

class VtermScreen {
public:
    VtermScreen(int columns, int rows);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes);
    void resize(int columns, int rows);
    // The Linux console's way: bold turns colours 0-7 into 8-15.
    void setBoldIsBright(bool on);

    // Terminal columns and rows, 1-based.
    ShownCell cell(int column, int row) const;
    // UTF-8 text of `length` cells from the given one.
    std::string text(int column, int row, int length) const;
    // Whether the UTF-8 text stands from the given cell.
    bool showsAt(int column, int row, std::string_view utf8) const;
    // The first row that holds the text, or an empty string when none does.
    std::string rowWith(std::string_view utf8) const;
    bool shows(std::string_view utf8) const { return !rowWith(utf8).empty(); }
    int cursorColumn() const;
    int cursorRow() const;
    bool cursorVisible() const { return cursorVisible_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    VTerm* vterm_;
    VTermScreen* screen_;
    int columns_;
    int rows_;
    bool cursorVisible_ = true;
};

}  // namespace tasto::test
