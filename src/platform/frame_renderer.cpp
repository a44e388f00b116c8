#include "platform/frame_renderer.h"

#include <charconv>
#include <cstring>
#include <type_traits>

#include "dos/cp852.h"

namespace tasto {

// Rows are compared as bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

namespace {

// Beyond this many cells, moving the cursor forward costs less than writing them again.
constexpr int longestReprint = 4;

void appendNumber(std::string& out, int value) {
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

void FrameRenderer::repaintAt(int columnOffset, int rowOffset) {
    columnOffset_ = columnOffset;
    rowOffset_ = rowOffset;
    repaint_ = true;
}

void FrameRenderer::render(const TextScreen& screen, std::string& out) {
    bool everyCell = repaint_;
    if (repaint_) {
        // Reset first, so the blank around a centred screen is the terminal's own colour.
        out += "\x1b[0m\x1b[H\x1b[2J";
        attributeKnown_ = false;
        cursorColumn_ = 0;
        repaint_ = false;
    }
    for (int row = 1; row <= TextScreen::rows; ++row) {
        // Most rows of most frames are as they were; a row compare passes them quickly.
        if (!everyCell &&
            std::memcmp(&screen.cell(1, row), shown_[row - 1].data(), sizeof shown_[row - 1]) == 0)
            continue;
        for (int column = 1; column <= TextScreen::columns; ++column) {
            const Cell& cell = screen.cell(column, row);
            if (!everyCell && cell == shown_[row - 1][column - 1]) continue;
            moveTo(column, row, screen, out);
            setAttribute(cell.attribute, out);
            put(cell, column, out);
        }
    }
}

void FrameRenderer::placeCursor(const TextScreen& screen, std::string& out) {
    moveTo(screen.cursorScreenColumn(), screen.cursorScreenRow(), screen, out);
}

void FrameRenderer::moveTo(int column, int row, const TextScreen& screen, std::string& out) {
    if (cursorColumn_ == column && cursorRow_ == row) return;
    if (cursorColumn_ != 0 && cursorRow_ == row && column > cursorColumn_) {
        // The cells passed over are unchanged; writing them again is cheaper than a move
        // when they are few and in the colours already set.
        int gap = column - cursorColumn_;
        std::string move = "\x1b[";
        if (gap > 1) appendNumber(move, gap);
        move += 'C';
        std::string reprint;
        bool canReprint = gap <= longestReprint && attributeKnown_;
        for (int c = cursorColumn_; canReprint && c < column; ++c) {
            const Cell& cell = screen.cell(c, row);
            canReprint = cell.attribute == attribute_;
            appendUtf8(reprint, cp852ToUnicode[cell.code]);
        }
        out += canReprint && reprint.size() <= move.size() ? reprint : move;
        cursorColumn_ = column;
        return;
    }
    int terminalColumn = column + columnOffset_;
    int terminalRow = row + rowOffset_;
    out += "\x1b[";
    if (cursorColumn_ != 0 && cursorRow_ == row) {
        appendNumber(out, terminalColumn);
        out += 'G';
    } else {
        if (terminalRow > 1 || terminalColumn > 1) appendNumber(out, terminalRow);
        if (terminalColumn > 1) {
            out += ';';
            appendNumber(out, terminalColumn);
        }
        out += 'H';
    }
    cursorColumn_ = column;
    cursorRow_ = row;
}

void FrameRenderer::setAttribute(uint8_t attribute, std::string& out) {
    if (attributeKnown_ && attribute == attribute_) return;
    Cell next{' ', attribute};
    Cell last{' ', attribute_};
    bool fresh = !attributeKnown_;
    out += "\x1b[";
    std::size_t start = out.size();
    auto parameter = [&](int value) {
        if (out.size() > start) out += ';';
        appendNumber(out, value);
    };
    if (fresh) parameter(0);
    int foreground = next.foreground();
    if (bright_ == BrightColours::bold) {
        bool bright = foreground >= 8;
        if (fresh ? bright : bright != (last.foreground() >= 8)) parameter(bright ? 1 : 22);
        if (fresh || (foreground & 7) != (last.foreground() & 7))
            parameter(30 + ansiColour(foreground));
    } else if (fresh || foreground != last.foreground()) {
        parameter((foreground >= 8 ? 90 : 30) + ansiColour(foreground));
    }
    if (fresh || next.background() != last.background())
        parameter(40 + ansiColour(next.background()));
    if (fresh ? next.blink() : next.blink() != last.blink()) parameter(next.blink() ? 5 : 25);
    out += 'm';
    attribute_ = attribute;
    attributeKnown_ = true;
}

void FrameRenderer::put(const Cell& cell, int column, std::string& out) {
    appendUtf8(out, cp852ToUnicode[cell.code]);
    shown_[cursorRow_ - 1][column - 1] = cell;
    // Past the last column the cursor may wait to wrap instead; either way the next cell
    // written is on another row, reached by an absolute move.
    cursorColumn_ = column + 1;
}

}  // namespace tasto
