#include "platform/ansi_encoder.h"

#include <array>
#include <charconv>
#include <cstring>

#include "dos/cp852.h"

namespace tasto {

namespace {

// Plain colours, the cursor home, the whole terminal blank.
constexpr std::string_view clearInOwnColours = "\x1b[0m\x1b[H\x1b[2J";
// The longest stretch of cells worth writing again to pass over them, and the most LF,
// BS or RI bytes worth sending one by one: a sequence does it in 4 or 5 bytes.
constexpr int longestReprint = 5;
constexpr int mostRepeats = 4;

int digitsOf(int value) {
    return value < 10 ? 1 : value < 100 ? 2 : 3;
}

template <typename Out>
void appendNumber(Out& out, int value) {
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// The UTF-8 bytes of every code's glyph, all of them in the first plane.
struct Glyph {
    char bytes[3];
    std::size_t length;
};

constexpr std::array<Glyph, 256> glyphs = [] {
    std::array<Glyph, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        char32_t c = cp852ToUnicode[code];
        Glyph& glyph = table[code];
        if (c < 0x80) {
            glyph = {{static_cast<char>(c)}, 1};
        } else if (c < 0x800) {
            glyph = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
        } else {
            glyph = {
                {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))},
                3};
        }
    }
    return table;
}();

template <typename Out>
void appendGlyph(Out& out, uint8_t code) {
    out.append(glyphs[code].bytes, glyphs[code].length);
}

}  // namespace

// One way of moving the cursor, built where the choice is made: a few bytes on the stack.
class AnsiEncoder::Move {
public:
    void append(const char* bytes, std::size_t length) {
        std::memcpy(bytes_ + length_, bytes, length);
        length_ += length;
    }
    void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
    void repeat(char byte, int count) {
        std::memset(bytes_ + length_, byte, static_cast<std::size_t>(count));
        length_ += static_cast<std::size_t>(count);
    }
    // CSI, the number unless it is 1, the final byte: CUF, CUB, CUD, CUU.
    void relative(int count, char final) {
        append("\x1b[");
        if (count > 1) appendNumber(*this, count);
        append(&final, 1);
    }
    void absolute(int place, char final) {
        append("\x1b[");
        appendNumber(*this, place);
        append(&final, 1);
    }
    std::size_t size() const { return length_; }
    std::string_view bytes() const { return {bytes_, length_}; }
    bool shorterThan(const Move& other) const { return length_ < other.length_; }

private:
    // The longest: CR, four LF, five cells of three bytes each.
    char bytes_[32];
    std::size_t length_ = 0;
};

void AnsiEncoder::encode(const Frame& frame, std::string& out) {
    columnOffset_ = frame.columnOffset;
    rowOffset_ = frame.rowOffset;
    if (cursorShown_ && !frame.cursorShown) hideCursor(out);
    // Reset first, so the blank around a centred screen is the terminal's own colour.
    if (frame.repaint) encodeClear(out);
    for (const CellRun& run : frame.runs) {
        int column = run.column;
        for (std::size_t i = 0; i < run.cells.size();) {
            const Cell& cell = run.cells[i];
            moveTo(column, run.row, frame.screen, out);
            setAttribute(cell.attribute, out);
            if (std::size_t blanks = erasableBlanks(run.cells.subspan(i))) {
                // The cursor stays where the erase began.
                out += "\x1b[";
                appendNumber(out, static_cast<int>(blanks));
                out += 'X';
                i += blanks;
                column += static_cast<int>(blanks);
                continue;
            }
            appendGlyph(out, cell.code);
            ++i;
            // Past the last column the cursor may wait to wrap instead; a move from there
            // is absolute, or starts with CR.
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

void AnsiEncoder::forget() {
    attributeKnown_ = false;
    cursorColumn_ = 0;
    cursorShown_ = true;
}

void AnsiEncoder::hideCursor(std::string& out) {
    if (cursorShown_) out += "\x1b[?25l";
    cursorShown_ = false;
}

// How many blank cells from the first on are cheaper to erase than to write, with the
// move past them that follows when more cells of the run come after; 0 when none are.
std::size_t AnsiEncoder::erasableBlanks(std::span<const Cell> cells) const {
    const Cell& first = cells[0];
    // An erased cell takes the colours but no blink, and no bold where bold is bright.
    bool erasable = features_.erasesInColour && first.code == ' ' && !first.blink() &&
                    (features_.bright == BrightColours::sgr90 || first.foreground() < 8);
    if (!erasable) return 0;
    std::size_t blanks = 1;
    while (blanks < cells.size() && cells[blanks] == first) ++blanks;
    int count = static_cast<int>(blanks);
    int erase = 3 + digitsOf(count);
    int moveOn = blanks < cells.size() ? 2 + (count > 1 ? digitsOf(count) : 0) + 1 : 0;
    return erase + moveOn < count ? blanks : 0;
}

// The shortest of the moves that reach the cell: CUP; on the cursor's row CHA; from a
// known cursor LF, CUD, RI, CUU or VPA for the row, then BS, CUB, CUF, CHA or the cells
// between written again; or CR first when the screen starts at the terminal's left edge.
void AnsiEncoder::moveTo(int column, int row, const TextScreen& screen, std::string& out) {
    if (cursorColumn_ == column && cursorRow_ == row) return;
    int terminalColumn = column + columnOffset_;
    int terminalRow = row + rowOffset_;
    Move best;
    best.append("\x1b[");
    if (terminalRow > 1 || terminalColumn > 1) appendNumber(best, terminalRow);
    if (terminalColumn > 1) {
        best.append(";");
        appendNumber(best, terminalColumn);
    }
    best.append("H");
    if (cursorColumn_ != 0) {
        auto consider = [&](int from, bool carriageReturn) {
            Move move;
            if (carriageReturn) move.append("\r");
            int down = row - cursorRow_;
            Move vertical;
            if (down > 0 && down <= mostRepeats)
                vertical.repeat('\n', down);
            else if (down > 0)
                vertical.relative(down, 'B');
            else if (down < 0 && -down <= 2)
                for (int up = down; up < 0; ++up) vertical.append("\x1bM");
            else if (down < 0)
                vertical.relative(-down, 'A');
            if (down != 0) {
                Move toRow;
                toRow.absolute(terminalRow, 'd');
                if (toRow.shorterThan(vertical)) vertical = toRow;
            }
            move.append(vertical.bytes());
            moveAlong(from, column, row, screen, move);
            if (move.shorterThan(best)) best = move;
        };
        if (cursorColumn_ <= TextScreen::columns) consider(cursorColumn_, false);
        if (columnOffset_ == 0) consider(1, true);
        if (cursorRow_ == row) {
            Move toColumn;
            toColumn.absolute(terminalColumn, 'G');
            if (toColumn.shorterThan(best)) best = toColumn;
        }
    }
    out.append(best.bytes());
    cursorColumn_ = column;
    cursorRow_ = row;
}

// Appends the shortest way along the row from one column to another.
void AnsiEncoder::moveAlong(int from, int to, int row, const TextScreen& screen, Move& move) const {
    if (from == to) return;
    Move best;
    if (to > from) {
        best.relative(to - from, 'C');
        // The cells passed over show already; writing them again costs less than a move
        // when they are few and in the colours already set.
        if (to - from <= longestReprint && attributeKnown_) {
            Move reprint;
            bool same = true;
            for (int c = from; same && c < to; ++c) {
                const Cell& cell = screen.cell(c, row);
                same = cell.attribute == attribute_;
                appendGlyph(reprint, cell.code);
            }
            if (same && !best.shorterThan(reprint)) best = reprint;
        }
    } else if (from - to <= mostRepeats) {
        best.repeat('\b', from - to);
    } else {
        best.relative(from - to, 'D');
    }
    Move toColumn;
    toColumn.absolute(to + columnOffset_, 'G');
    if (toColumn.shorterThan(best)) best = toColumn;
    move.append(best.bytes());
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
    if (features_.bright == BrightColours::bold) {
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
