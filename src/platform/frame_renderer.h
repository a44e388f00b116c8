#pragma once
// The bytes that bring a terminal from the frame it shows to the next one: only the cells
// that changed, with the terminal's cursor and colours tracked so that a move or a colour
// is sent only when it differs from what the terminal already has. Pure: the terminal
// device writes what this gives.

#include <array>
#include <cstdint>
#include <string>

#include "dos/text_screen.h"

namespace tasto {

// How the bright foregrounds 8 to 15 are asked for: SGR 90-97 where the terminal has
// sixteen colours, bold with 30-37 where it has eight and shows bold as bright.
enum class BrightColours { sgr90, bold };

// The ANSI colour number (0 to 7) of a DOS colour 0 to 7: DOS counts blue, green, red as
// bits 0, 1, 2, ANSI the other way round.
constexpr int ansiColour(int dosColour) {
    constexpr int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return table[dosColour & 7];
}

class FrameRenderer {
public:
    explicit FrameRenderer(BrightColours bright = BrightColours::sgr90) : bright_(bright) {}

    // What the terminal shows is no longer known (the first frame, a resize, a notice
    // over the screen): the next frame clears the terminal and paints every cell, with
    // the screen's top-left cell at these offsets from the terminal's.
    void repaintAt(int columnOffset, int rowOffset);

    // Appends to `out` what turns the frame last sent into `screen`.
    void render(const TextScreen& screen, std::string& out);
    // Appends the move of the terminal's cursor to the screen's cursor.
    void placeCursor(const TextScreen& screen, std::string& out);

    int columnOffset() const { return columnOffset_; }
    int rowOffset() const { return rowOffset_; }

private:
    void moveTo(int column, int row, const TextScreen& screen, std::string& out);
    void setAttribute(uint8_t attribute, std::string& out);
    void put(const Cell& cell, int column, std::string& out);

    BrightColours bright_;
    int columnOffset_ = 0;
    int rowOffset_ = 0;
    bool repaint_ = true;
    // The cells the terminal shows, valid unless repaint_ is set.
    std::array<std::array<Cell, TextScreen::columns>, TextScreen::rows> shown_{};
    // The terminal's cursor in screen coordinates; column 0 when unknown.
    int cursorColumn_ = 0;
    int cursorRow_ = 0;
    // The attribute the terminal's colours are set to, when known.
    bool attributeKnown_ = false;
    uint8_t attribute_ = 0;
};

}  // namespace tasto
