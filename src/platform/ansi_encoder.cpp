#include "platform/ansi_encoder.h"

#include <charconv>

#include "dos/cp852.h"

namespace tasto {

namespace {

// Beyond this many cells, moving the cursor forward costs less than writing them again.
constexpr int longestReprint = 4;
// Plain colours, the cursor home, the whole terminal blank.
constexpr std::string_view clearInOwnColours = "\x1b[0m\x1b[H\x1b[2J";

void appendNumber(std::string& out, int value) {
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

void AnsiEncoder::encode(const Frame& frame, std::string& out) {
    columnOffset_ = frame.columnOffset;
    rowOffset_ = frame.rowOffset;
    if (cursorShown_ && !frame.cursorShown) hideCursor(out);
    // Reset first, so the blank around a centred screen is the terminal's own colour.
    if (frame.repaint) encodeClear(out);
    for (const CellRun& run : frame.runs) {
        int column = run.column;
        for (const Cell& cell : run.cells) {
            moveTo(column, run.row, frame.screen, out);
            setAttribute(cell.attribute, out);
            appendUtf8(out, cp852ToUnicode[cell.code]);
            // Past the last column the cursor may wait to wrap instead; either way the next
            // cell written is on another row, reached by an absolute move.
            cursorColumn_ = ++column;
        }
    }
    if (frame.cursorShown) {
        const TextScreen& screen = frame.screen;
        moveTo(screen.cursorScreenColumn(), screen.cursorScreenRow(), screen, out);
        if (!cursorShown_) out += "\x1b[?25h";
        cursorShown_ = true;
    }
}

void AnsiEncoder::encodeClear(std::string& out) {
    out += clearInOwnColours;
    attributeKnown_ = false;
    cursorColumn_ = 0;
}

void AnsiEncoder::encodeNotice(std::string_view text, std::string& out) {
    hideCursor(out);
    encodeClear(out);
    out += text;
}

void AnsiEncoder::hideCursor(std::string& out) {
    if (cursorShown_) out += "\x1b[?25l";
    cursorShown_ = false;
}

void AnsiEncoder::moveTo(int column, int row, const TextScreen& screen, std::string& out) {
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

void AnsiEncoder::setAttribute(uint8_t attribute, std::string& out) {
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

}  // namespace tasto
