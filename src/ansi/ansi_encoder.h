#pragma once
// Frames into the bytes that an ANSI terminal takes: only the cells that changed, with the
// terminal's cursor and colours tracked so that a move or a colour is sent only when it
// differs from what the terminal already has. Pure: the terminal device writes what this
// gives.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dos/devices.h"

namespace tasto {

// How the bright foregrounds 8 to 15 are asked for: SGR 90-97 where the terminal has
// sixteen colours, bold with 30-37 where it has eight and shows bold as bright.
enum class BrightColours { sgr90, bold };

// What the terminal does beyond the common ANSI set.
struct TerminalFeatures {
    BrightColours bright = BrightColours::sgr90;
    // Whether erasing fills the cells with the colours set, so that one erase (ECH) blanks
    // a stretch of cells; GNU screen erases in its own colours instead.
    bool erasesInColour = true;
};

// The ANSI colour number (0 to 7) of a DOS colour 0 to 7: DOS counts blue, green, red as
// bits 0, 1, 2, ANSI the other way round.
constexpr int ansiColour(int dosColour) {
    constexpr int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return table[dosColour & 7];
}

class AnsiEncoder {
public:
    explicit AnsiEncoder(TerminalFeatures features = {}) : features_(features) {}

    // Appends what turns the frame the terminal shows into this one.
    void encode(const Frame& frame, std::string& out);
    // Appends a clear of the whole terminal in its own colours, the cursor at its top-left.
    void encodeClear(std::string& out);
    // Appends the clear, then the text: the notice shown in place of the screen.
    void encodeNotice(std::string_view text, std::string& out);
    // Someone else wrote to the terminal: its cursor and colours are no longer known, and
    // the cursor shows. The next frame must be a repaint.
    void forget();

private:
    struct MovePart;
    class Output;

    void moveTo(int column, int row, const TextScreen& screen, Output& out);
    bool moveByOneByte(int column, int row, const TextScreen& screen, Output& out);
    MovePart alongColumn(int row) const;
    MovePart alongRow(int from, int to, int row, const TextScreen& screen) const;
    void write(const MovePart& part, int from, int row, const TextScreen& screen,
               Output& out) const;
    std::size_t erasableBlanks(std::span<const Cell> cells) const;
    void setAttribute(uint8_t attribute, Output& out);
    void clear(Output& out);
    void hideCursor(Output& out);

    TerminalFeatures features_;
    int columnOffset_ = 0;
    int rowOffset_ = 0;
    // The terminal's cursor in screen coordinates; column 0 when unknown, one past the last
    // when it may be waiting to wrap.
    int cursorColumn_ = 0;
    int cursorRow_ = 0;
    // The attribute the terminal's colours are set to, when known.
    bool attributeKnown_ = false;
    uint8_t attribute_ = 0;
    // Whether the terminal shows its cursor; it does until the first frame.
    bool cursorShown_ = true;
};

}  // namespace tasto
