#include "ansi/ansi_encoder.h"

#include <array>
#include <cstring>

#include "dos/cp852.h"
#include "dos/key_path.h"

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

}  // namespace

// The bytes of a frame as they are put together: a buffer on the stack, handed to the
// caller's string whenever it fills and at the end. A frame of a key is a few dozen bytes,
// each of them one store here instead of a call into the string's own code.
class AnsiEncoder::Output {
public:
    explicit Output(std::string& out) : out_(out) {}
    ~Output() { out_.append(bytes_.data(), used_); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void put(char byte) {
        makeRoom(1);
        bytes_[used_++] = byte;
    }
    // At most the buffer's size.
    void put(std::string_view text) {
        makeRoom(text.size());
        std::memcpy(bytes_.data() + used_, text.data(), text.size());
        used_ += text.size();
    }
    // A count or a place, never negative.
    void putNumber(int value) {
        char digits[digitsLimit];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        makeRoom(count);
        while (count > 0) bytes_[used_++] = digits[--count];
    }
    // Longer than the buffer: after what it holds, straight to the caller's string.
    void putLong(std::string_view text) {
        makeRoom(bytes_.size());
        out_.append(text);
    }
    // All three bytes are copied, and only the glyph's own length counted.
    void putGlyph(uint8_t code) {
        const Glyph& glyph = glyphs[code];
        makeRoom(sizeof glyph.bytes);
        std::memcpy(bytes_.data() + used_, glyph.bytes, sizeof glyph.bytes);
        used_ += glyph.length;
    }

private:
    static constexpr std::size_t digitsLimit = 11;

    void makeRoom(std::size_t count) {
        if (used_ + count <= bytes_.size()) return;
        out_.append(bytes_.data(), used_);
        used_ = 0;
    }

    std::string& out_;
    std::array<char, 256> bytes_;
    std::size_t used_ = 0;
};

// A part of a cursor move, its length known before any of its bytes is written: a byte
// (or two) repeated, one CSI sequence with its number, or the cells passed over written
// again.
struct AnsiEncoder::MovePart {
    enum class Kind { nothing, repeated, relative, absolute, reprint };
    Kind kind = Kind::nothing;
    std::string_view unit;  // what is repeated
    int count = 0;          // the repeats, or the sequence's number
    char final = 0;
    int length = 0;

    static MovePart repeated(std::string_view unit, int count) {
        return {Kind::repeated, unit, count, 0, static_cast<int>(unit.size()) * count};
    }
    // CSI, the number unless it is 1, the final byte: CUF, CUB, CUD, CUU.
    static MovePart relative(int count, char final) {
        return {Kind::relative, {}, count, final, 3 + (count > 1 ? digitsOf(count) : 0)};
    }
    // CSI, the number, the final byte: CHA, VPA.
    static MovePart absolute(int place, char final) {
        return {Kind::absolute, {}, place, final, 3 + digitsOf(place)};
    }
};

TASTO_KEY_PATH void AnsiEncoder::encode(const Frame& frame, std::string& bytes) {
    Output out(bytes);
    columnOffset_ = frame.columnOffset;
    rowOffset_ = frame.rowOffset;
    if (cursorShown_ && !frame.cursorShown) hideCursor(out);
    // Reset first, so the blank around a centred screen is the terminal's own colour.
    if (frame.repaint) clear(out);
    for (const CellRun& run : frame.runs) {
        int column = run.column;
        for (std::size_t i = 0; i < run.cells.size();) {
            const Cell& cell = run.cells[i];
            moveTo(column, run.row, frame.screen, out);
            setAttribute(cell.attribute, out);
            if (std::size_t blanks = erasableBlanks(run.cells.subspan(i))) {
                // The cursor stays where the erase began.
                out.put("\x1b[");
                out.putNumber(static_cast<int>(blanks));
                out.put('X');
                i += blanks;
                column += static_cast<int>(blanks);
                continue;
            }
            out.putGlyph(cell.code);
            ++i;
            // Past the last column the cursor may wait to wrap instead; a move from there
            // is absolute, or starts with CR.
            cursorColumn_ = ++column;
        }
    }
    if (frame.cursorShown) {
        const TextScreen& screen = frame.screen;
        moveTo(screen.cursorScreenColumn(), screen.cursorScreenRow(), screen, out);
        if (!cursorShown_) out.put("\x1b[?25h");
        cursorShown_ = true;
    }
}

void AnsiEncoder::encodeClear(std::string& bytes) {
    Output out(bytes);
    clear(out);
}

void AnsiEncoder::encodeNotice(std::string_view text, std::string& bytes) {
    Output out(bytes);
    hideCursor(out);
    clear(out);
    out.putLong(text);
}

void AnsiEncoder::clear(Output& out) {
    out.put(clearInOwnColours);
    attributeKnown_ = false;
    cursorColumn_ = 0;
}

void AnsiEncoder::forget() {
    attributeKnown_ = false;
    cursorColumn_ = 0;
    cursorShown_ = true;
}

TASTO_KEY_PATH void AnsiEncoder::hideCursor(Output& out) {
    if (cursorShown_) out.put("\x1b[?25l");
    cursorShown_ = false;
}

// How many blank cells from the first on are cheaper to erase than to write, with the
// move past them that follows when more cells of the run come after; 0 when none are.
TASTO_KEY_PATH std::size_t AnsiEncoder::erasableBlanks(std::span<const Cell> cells) const {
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
TASTO_KEY_PATH void AnsiEncoder::moveTo(int column, int row, const TextScreen& screen,
                                        Output& out) {
    if (cursorColumn_ == column && cursorRow_ == row) return;
    if (moveByOneByte(column, row, screen, out)) return;
    int terminalColumn = column + columnOffset_;
    int terminalRow = row + rowOffset_;
    // CUP leaves out a row of 1 when the column is 1 too, and a column of 1.
    int best = 3 + (terminalRow > 1 || terminalColumn > 1 ? digitsOf(terminalRow) : 0) +
               (terminalColumn > 1 ? 1 + digitsOf(terminalColumn) : 0);
    enum class Way { position, fromCursor, fromCarriageReturn, toColumn } way = Way::position;
    MovePart vertical, horizontal;
    if (cursorColumn_ != 0) {
        MovePart down = alongColumn(row);
        auto consider = [&](int from, int extra, Way candidate) {
            MovePart along = alongRow(from, column, row, screen);
            int length = extra + down.length + along.length;
            if (length >= best) return;
            best = length;
            way = candidate;
            vertical = down;
            horizontal = along;
        };
        if (cursorColumn_ <= TextScreen::columns) consider(cursorColumn_, 0, Way::fromCursor);
        if (columnOffset_ == 0) consider(1, 1, Way::fromCarriageReturn);
        if (cursorRow_ == row && 3 + digitsOf(terminalColumn) < best) way = Way::toColumn;
    }
    switch (way) {
        case Way::position:
            out.put("\x1b[");
            if (terminalRow > 1 || terminalColumn > 1) out.putNumber(terminalRow);
            if (terminalColumn > 1) {
                out.put(';');
                out.putNumber(terminalColumn);
            }
            out.put('H');
            break;
        case Way::toColumn:
            write(MovePart::absolute(terminalColumn, 'G'), 0, row, screen, out);
            break;
        case Way::fromCarriageReturn:
        case Way::fromCursor: {
            bool carriageReturn = way == Way::fromCarriageReturn;
            if (carriageReturn) out.put('\r');
            write(vertical, 0, row, screen, out);
            write(horizontal, carriageReturn ? 1 : cursorColumn_, row, screen, out);
            break;
        }
    }
    cursorColumn_ = column;
    cursorRow_ = row;
}

// Most moves between the cells of a frame take a single byte, which no other way betters:
// a line feed to the cell below, a backspace to the one before, a carriage return to the
// row's start when the screen stands at the terminal's left edge, or the cell the cursor
// is on written again, where its glyph is one byte in the colours set.
TASTO_KEY_PATH bool AnsiEncoder::moveByOneByte(int column, int row, const TextScreen& screen,
                                               Output& out) {
    if (cursorColumn_ == 0 || cursorColumn_ > TextScreen::columns) return false;
    char byte = 0;
    if (row == cursorRow_ + 1 && column == cursorColumn_) {
        byte = '\n';
    } else if (row == cursorRow_ && column == cursorColumn_ - 1) {
        byte = '\b';
    } else if (row == cursorRow_ && column == 1 && columnOffset_ == 0) {
        byte = '\r';
    } else if (row == cursorRow_ && column == cursorColumn_ + 1 && attributeKnown_) {
        const Cell& passed = screen.cell(cursorColumn_, row);
        if (passed.attribute != attribute_ || glyphs[passed.code].length != 1) return false;
        byte = glyphs[passed.code].bytes[0];
    } else {
        return false;
    }
    out.put(byte);
    cursorColumn_ = column;
    cursorRow_ = row;
    return true;
}

// The shortest way from the cursor's row to another, keeping the column.
TASTO_KEY_PATH AnsiEncoder::MovePart AnsiEncoder::alongColumn(int row) const {
    int down = row - cursorRow_;
    if (down == 0) return {};
    MovePart relative =
        down > 0
            ? (down <= mostRepeats ? MovePart::repeated("\n", down) : MovePart::relative(down, 'B'))
            : (-down <= 2 ? MovePart::repeated("\x1bM", -down) : MovePart::relative(-down, 'A'));
    MovePart toRow = MovePart::absolute(row + rowOffset_, 'd');
    return toRow.length < relative.length ? toRow : relative;
}

// The shortest way along the row from one column to another.
TASTO_KEY_PATH AnsiEncoder::MovePart AnsiEncoder::alongRow(int from, int to, int row,
                                                           const TextScreen& screen) const {
    if (from == to) return {};
    MovePart best;
    if (to > from) {
        best = MovePart::relative(to - from, 'C');
        // The cells passed over show already; writing them again costs less than a move
        // when they are few and in the colours already set.
        if (to - from <= longestReprint && attributeKnown_) {
            int length = 0;
            bool same = true;
            for (int c = from; same && c < to; ++c) {
                const Cell& cell = screen.cell(c, row);
                same = cell.attribute == attribute_;
                length += static_cast<int>(glyphs[cell.code].length);
            }
            if (same && length <= best.length)
                best = {MovePart::Kind::reprint, {}, to - from, 0, length};
        }
    } else if (from - to <= mostRepeats) {
        best = MovePart::repeated("\b", from - to);
    } else {
        best = MovePart::relative(from - to, 'D');
    }
    MovePart toColumn = MovePart::absolute(to + columnOffset_, 'G');
    return toColumn.length < best.length ? toColumn : best;
}

// Writes the part of a move; a reprint writes the cells from column `from` of the row.
TASTO_KEY_PATH void AnsiEncoder::write(const MovePart& part, int from, int row,
                                       const TextScreen& screen, Output& out) const {
    switch (part.kind) {
        case MovePart::Kind::nothing:
            break;
        case MovePart::Kind::repeated:
            for (int i = 0; i < part.count; ++i)
                for (char byte : part.unit) out.put(byte);
            break;
        case MovePart::Kind::relative:
        case MovePart::Kind::absolute:
            out.put("\x1b[");
            if (part.kind == MovePart::Kind::absolute || part.count > 1) out.putNumber(part.count);
            out.put(part.final);
            break;
        case MovePart::Kind::reprint:
            for (int c = from; c < from + part.count; ++c) out.putGlyph(screen.cell(c, row).code);
            break;
    }
}

TASTO_KEY_PATH void AnsiEncoder::setAttribute(uint8_t attribute, Output& out) {
    if (attributeKnown_ && attribute == attribute_) return;
    Cell next{' ', attribute};
    Cell last{' ', attribute_};
    bool fresh = !attributeKnown_;
    // The parameters of the one SGR sequence, at most five.
    std::array<int, 5> parameters;
    std::size_t count = 0;
    if (fresh) parameters[count++] = 0;
    int foreground = next.foreground();
    if (features_.bright == BrightColours::bold) {
        bool bright = foreground >= 8;
        if (fresh ? bright : bright != (last.foreground() >= 8))
            parameters[count++] = bright ? 1 : 22;
        if (fresh || (foreground & 7) != (last.foreground() & 7))
            parameters[count++] = 30 + ansiColour(foreground);
    } else if (fresh || foreground != last.foreground()) {
        parameters[count++] = (foreground >= 8 ? 90 : 30) + ansiColour(foreground);
    }
    if (fresh || next.background() != last.background())
        parameters[count++] = 40 + ansiColour(next.background());
    if (fresh ? next.blink() : next.blink() != last.blink())
        parameters[count++] = next.blink() ? 5 : 25;
    out.put("\x1b[");
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out.put(';');
        out.putNumber(parameters[i]);
    }
    out.put('m');
    attribute_ = attribute;
    attributeKnown_ = true;
}

}  // namespace tasto
