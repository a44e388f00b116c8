/*
 * Checks the escape sequences that the encoder makes from a text screen, in two ways. Some tests
 * feed the bytes to an emulated terminal and compare what it shows with the model, cell by cell;
 * the others compare the bytes themselves, or their number, with what is expected. In both, a
 * model screen goes through a frame builder and then the encoder, and the two carry state from one
 * frame to the next. Each result is thus a change from the frame before, and holds only for a
 * terminal that was fed all the earlier ones in order.
 */
#include "ansi/ansi_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dos/cp852.h"
#include "dos/frame_builder.h"
#include "support/vterm_screen.h"

namespace tasto {
namespace {

using test::paletteOfDosColour;
using test::VtermScreen;

// Random console work, as the screens do it: windows, colours with blink, cursor moves,
// clearing, and writes that wrap, scroll and carry control codes.
void scribble(TextScreen& screen, std::mt19937& random, int operations) {
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < operations; ++i) {
        switch (pick(0, 10)) {
            case 0: {
                // The right and bottom edges are drawn from the left and top ones upwards, so a
                // window has at least one cell: a left edge of 80 forces a right edge of 80.
                int left = pick(1, 80), top = pick(1, 25);
                screen.setWindow(left, top, pick(left, 80), pick(top, 25));
                break;
            }
            case 1:
                screen.setWindow(1, 1, 80, 25);
                break;
            case 2:
                screen.clearWindow();
                break;
            case 3:
                screen.setForeground(pick(0, 31));
                break;
            case 4:
                screen.setBackground(pick(0, 7));
                break;
            case 5:
                screen.moveCursor(pick(1, 80), pick(1, 25));
                break;
            case 6:
                screen.write(Text(static_cast<std::size_t>(pick(1, 30)), ' '));
                break;
            // Takes 7 to 10, so four operations in eleven on average write text. The bytes span
            // the whole range 0 to 255, control codes included.
            default: {
                Text text;
                for (int n = pick(1, 60); n > 0; --n) text += static_cast<char>(pick(0, 255));
                screen.write(text);
                break;
            }
        }
        screen.takeBells();
    }
}

// Frames as the console makes them, and their bytes.
struct Frames {
    explicit Frames(TerminalFeatures features = {}) : encoder(features) {}

    // Gives the bytes for whatever changed since the last call. The offsets are read at each call,
    // so a test sets them after construction but before its first frame. A result that is thrown
    // away still counts as sent: tests use that to get past the first, whole painting.
    std::string next(const TextScreen& screen, bool cursorShown = false) {
        std::string bytes;
        encoder.encode(builder.next(screen, columnOffset, rowOffset, cursorShown), bytes);
        return bytes;
    }

    AnsiEncoder encoder;
    FrameBuilder builder;
    int columnOffset = 0;
    int rowOffset = 0;
};

// Every cell of the model as the emulator shows it, at the offsets the frames had.
void expectShownAsModel(const VtermScreen& shown, const TextScreen& model, BrightColours bright,
                        int columnOffset, int rowOffset, const std::string& context) {
    // Stops the inner loop in every row once five cells are wrong, so a frame gone astray reports
    // five failures and not 2000.
    int wrong = 0;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns && wrong < 5; ++column) {
            const Cell& cell = model.cell(column, row);
            test::ShownCell seen = shown.cell(column + columnOffset, row + rowOffset);
            int foreground = seen.foreground;
            // In bold mode a bright colour arrives as a dark one plus the bold attribute, so
            // colour 3 with bold counts as 11. With sgr90 the bold flag is left out of the
            // comparison.
            if (bright == BrightColours::bold && seen.bold && foreground < 8) foreground += 8;
            bool same = seen.glyph == cp852ToUnicode[cell.code] &&
                        foreground == paletteOfDosColour[cell.foreground()] &&
                        seen.background == paletteOfDosColour[cell.background()] &&
                        seen.blink == cell.blink();
            if (!same) {
                ++wrong;
                ADD_FAILURE() << context << ": cell " << column << "," << row << " code "
                              << int(cell.code) << " attribute " << int(cell.attribute)
                              << " shown U+" << std::hex << uint32_t(seen.glyph) << std::dec
                              << " fg " << seen.foreground << " bg " << seen.background << " blink "
                              << seen.blink << " bold " << seen.bold;
            }
        }
    }
}

TEST(AnsiEncoder, RandomFramesLeaveTheTerminalShowingTheModel) {
    struct Layout {
        TerminalFeatures features;
        int columns, rows;
    };
    // The larger sizes centre the screen with uneven margins: 101x30 gives offsets 10 and 2,
    // leaving 11 columns on the right and 3 rows below; 81x27 gives 0 and 1.
    const Layout layouts[] = {
        {{BrightColours::sgr90, true}, 80, 25},  {{BrightColours::bold, true}, 80, 25},
        {{BrightColours::sgr90, false}, 80, 25}, {{BrightColours::sgr90, true}, 101, 30},
        {{BrightColours::bold, false}, 81, 27},
    };
    for (const Layout& layout : layouts) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            std::mt19937 random(seed);
            VtermScreen shown(layout.columns, layout.rows);
            // The emulator must report the plain colour number and the bold flag apart, as the
            // comparison adds the 8 itself.
            shown.setBoldIsBright(false);
            // Leaves text, a moved cursor and colours still switched on, so the first frame can't
            // count on a blank terminal or default colours. The check of the margins below would
            // show a magenta background that leaked into them.
            shown.feed("\x1b[1;31;45mleft over by the shell\r\n");
            Frames frames(layout.features);
            int columnOffset = (layout.columns - 80) / 2, rowOffset = (layout.rows - 25) / 2;
            frames.columnOffset = columnOffset;
            frames.rowOffset = rowOffset;
            TextScreen model;
            for (int frame = 0; frame < 150; ++frame) {
                // Every tenth frame may take up to 60 operations and the others up to 4, which
                // mixes large repaints with small differences.
                scribble(model, random,
                         std::uniform_int_distribution<int>(1, frame % 10 == 0 ? 60 : 4)(random));
                // The cursor shows in every other frame, where the model has it, as while a
                // line is typed in.
                bool placed = frame % 2 == 1;
                shown.feed(frames.next(model, placed));
                std::string context = "seed " + std::to_string(seed) + " frame " +
                                      std::to_string(frame) + " " + std::to_string(layout.columns) +
                                      "x" + std::to_string(layout.rows) + " " +
                                      std::to_string(&layout - layouts);
                expectShownAsModel(shown, model, layout.features.bright, columnOffset, rowOffset,
                                   context);
                EXPECT_EQ(shown.cursorVisible(), placed) << context;
                if (placed) {
                    EXPECT_EQ(shown.cursorColumn(), model.cursorScreenColumn() + columnOffset)
                        << context;
                    EXPECT_EQ(shown.cursorRow(), model.cursorScreenRow() + rowOffset) << context;
                }
                // The emulator carries over between frames, so one wrong cell could be reported
                // again in each later frame.
                if (HasFailure()) return;
            }
            // The terminal beyond a centred screen is left blank in its own colours.
            for (int row = 1; row <= layout.rows; ++row)
                for (int column = 1; column <= layout.columns; ++column)
                    if (column <= columnOffset || column > columnOffset + 80 || row <= rowOffset ||
                        row > rowOffset + 25) {
                        test::ShownCell outside = shown.cell(column, row);
                        ASSERT_EQ(outside.glyph, U' ') << column << "," << row;
                        ASSERT_EQ(outside.background, test::defaultColour) << column << "," << row;
                    }
        }
    }
}

TEST(AnsiEncoder, RepaintsWholeAfterTheTerminalWasLost) {
    std::mt19937 random(7);
    TextScreen model;
    scribble(model, random, 200);
    Frames frames;
    VtermScreen shown(80, 25);
    shown.feed(frames.next(model));
    shown.feed("\x1b[0m\x1b[2Jsomething else drew here");
    // The text above went to the emulator behind the encoder's back, so a plain difference would
    // send nothing for an unchanged model. The repaint has to be asked for before the next frame
    // is built.
    frames.builder.repaint();
    shown.feed(frames.next(model));
    expectShownAsModel(shown, model, BrightColours::sgr90, 0, 0, "after repaint");
}

TEST(AnsiEncoder, SendsNothingForAnUnchangedFrame) {
    std::mt19937 random(3);
    TextScreen model;
    scribble(model, random, 100);
    Frames frames;
    frames.next(model);
    EXPECT_EQ(frames.next(model), "");
}

TEST(AnsiEncoder, ASingleChangedCellCostsAFewBytes) {
    // Every cell in turn changes on its own: first its glyph in the colours last sent,
    // then glyph and foreground.
    TextScreen model;
    model.setBackground(1);
    model.setForeground(15);
    model.clearWindow();
    Frames frames;
    VtermScreen shown(80, 25);
    shown.feed(frames.next(model));
    auto changeEach = [&](TextView glyph, bool alternateColours) {
        std::size_t most = 0;
        int n = 0;
        for (int row = 1; row <= 25; ++row) {
            // The last cell of the screen cannot be written without scrolling it.
            for (int column = 1; column <= (row < 25 ? 80 : 79); ++column) {
                model.moveCursor(column, row);
                // Neighbouring cells get different colours, 14 then 11, so each write needs a
                // colour change as well as the glyph.
                if (alternateColours) model.setForeground(++n % 2 ? 14 : 11);
                model.write(glyph);
                std::string bytes = frames.next(model);
                shown.feed(bytes);
                most = std::max(most, bytes.size());
            }
        }
        return most;
    };
    // The longest cursor address, as \x1b[25;80H, is 8 bytes and č is 2 in UTF-8, which fits in
    // 12. Below, 8 for the move, 5 for a colour such as \x1b[93m and 1 for the letter make 14.
    EXPECT_LE(changeEach("č"_cp, false), 12u);
    EXPECT_LE(changeEach("a"_cp, true), 14u);
    expectShownAsModel(shown, model, BrightColours::sgr90, 0, 0, "after single cells");
}

TEST(AnsiEncoder, TakesTheShortestMoveToTheNextChange) {
    struct Case {
        const char* name;
        int column, row;  // of the change, after a write at 10,5 left the cursor at 11,5
        int columnOffset;
        std::string bytes;
    };
    // Rewriting one blank costs 1 byte against 3 for \x1b[C, but eight blanks lose to the 4 bytes
    // of \x1b[8C. A carriage return goes to the terminal's first column, which is the screen's own
    // only without an offset; at offset 10 the next row's start is reached by a line feed, which
    // keeps column 21, and 10 steps back to 11.
    const Case cases[] = {
        {"the next cell", 11, 5, 0, "x"},
        {"past a cell", 12, 5, 0, " x"},
        {"past eight cells", 19, 5, 0, "\x1b[8Cx"},
        {"a cell back", 10, 5, 0, "\bx"},
        {"two back", 9, 5, 0, "\b\bx"},
        {"near the row's start", 3, 5, 0, "\r  x"},
        {"eight back", 3, 5, 10, "\x1b[8Dx"},
        {"the row below", 11, 6, 0, "\nx"},
        {"below, a cell back", 10, 6, 0, "\n\bx"},
        {"the next row's start", 1, 6, 0, "\r\nx"},
        {"the row's start", 1, 5, 0, "\rx"},
        {"the row above", 11, 4, 0, "\x1bMx"},
        {"far down the row", 11, 20, 0, "\x1b[15Bx"},
        {"far away", 70, 20, 0, "\x1b[20;70Hx"},
        {"centred, the next row's start", 1, 6, 10, "\n\x1b[10Dx"},
        {"centred, far away", 70, 20, 10, "\x1b[20;80Hx"},
    };
    for (const Case& c : cases) {
        TextScreen model;
        Frames frames;
        frames.columnOffset = c.columnOffset;
        frames.next(model);
        model.moveCursor(10, 5);
        model.write("o"_cp);
        // Sent on its own so that the cursor is known to stand at 11,5 when the measured frame
        // begins.
        frames.next(model);
        model.moveCursor(c.column, c.row);
        model.write("x"_cp);
        EXPECT_EQ(frames.next(model), c.bytes) << c.name;
    }
}

TEST(AnsiEncoder, ErasesALongStretchOfBlanksWhereTheTerminalErasesInColour) {
    TextScreen model;
    model.setBackground(1);
    model.clearWindow();
    model.moveCursor(1, 3);
    model.write(Text(30, 'a'));
    for (bool erases : {true, false}) {
        Frames frames({BrightColours::sgr90, erases});
        frames.next(model);
        TextScreen after = model;
        after.moveCursor(1, 3);
        // Blanks 20 of the 30 letters and puts b in column 21. The letters after it stay, so an
        // erase to the end of the row would be wrong.
        after.write(Text(20, ' ') + "b"_cp);
        std::string bytes = frames.next(after);
        // \x1b[20X erases without moving the cursor, so \x1b[20C must follow to reach column 21:
        // 10 bytes in place of 20 blanks. A terminal that doesn't erase in the current background
        // would lose the blue, so there the blanks are written out.
        if (erases)
            EXPECT_EQ(bytes, "\x1b[3H\x1b[20X\x1b[20Cb");
        else
            EXPECT_EQ(bytes, "\x1b[3H" + std::string(20, ' ') + "b");
    }
}

}  // namespace
}  // namespace tasto
