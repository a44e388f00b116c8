// The built program in a real terminal: what a user sees from the title screen to the
// shell prompt.

#include <gtest/gtest.h>

#include "e2e/tasto_screens.h"

namespace tasto::test {
namespace {

// The terminal as `clear` leaves it: every cell blank in the terminal's own colours, the
// cursor shown at the top-left for the shell's prompt.
void expectClearedAsByClear(const VtermScreen& s) {
    for (int row = 1; row <= s.rows(); ++row) {
        for (int column = 1; column <= s.columns(); ++column) {
            ShownCell c = s.cell(column, row);
            ASSERT_EQ(c.glyph, U' ') << column << "," << row;
            ASSERT_EQ(c.background, defaultColour) << column << "," << row;
            ASSERT_EQ(c.foreground, defaultColour) << column << "," << row;
        }
    }
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(EndToEnd, TitleMenuSwitchesAndClosingInARealTerminal) {
    WorkingDirectory dir;
    PtySession run(dir.path());
    ASSERT_TRUE(run.waitUntil(titleShown)) << run.output();

    // The logo: blinking full blocks in the accent colour and blinking shades in the text
    // colour of scheme 1 (yellow and white on blue); the credit lines below stand still.
    int blocks = 0, shades = 0;
    for (int row = 3; row <= 12; ++row) {
        for (int column = 5; column <= 74; ++column) {
            ShownCell c = run.screen().cell(column, row);
            if (c.glyph == U'█') {
                ++blocks;
                EXPECT_TRUE(c.blink) << column << "," << row;
                EXPECT_EQ(c.foreground, paletteOfDosColour[14]) << column << "," << row;
                EXPECT_EQ(c.background, paletteOfDosColour[1]) << column << "," << row;
            } else if (c.glyph == U'░') {
                ++shades;
                EXPECT_TRUE(c.blink) << column << "," << row;
                EXPECT_EQ(c.foreground, paletteOfDosColour[15]) << column << "," << row;
            }
        }
    }
    EXPECT_GT(blocks, 100);
    EXPECT_GT(shades, 50);
    ShownCell credit = run.screen().cell(23, 18);
    EXPECT_FALSE(credit.blink);
    EXPECT_EQ(credit.foreground, paletteOfDosColour[14]);
    EXPECT_EQ(run.screen().cell(1, 1).glyph, U'╔');
    EXPECT_EQ(run.screen().cell(79, 25).glyph, U'╝');
    EXPECT_FALSE(run.screen().cursorVisible());

    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown)) << "no main menu";
    EXPECT_TRUE(run.screen().shows("(boja 1/6)"));
    EXPECT_TRUE(run.screen().shows("Zvučni signali: Uključeno"));

    run.send("n");
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) { return s.shows("(boja 2/6)"); }));
    run.send("z");
    EXPECT_TRUE(
        run.waitUntil([](const VtermScreen& s) { return s.shows("Zvučni signali: Isključeno"); }));

    run.send("i");
    ASSERT_TRUE(run.waitUntil(closingScreenShown)) << "no closing screen";
    run.send("x");
    std::optional<int> status = run.waitForExit();
    EXPECT_TRUE(exitedWith(status, 0)) << (status ? *status : -1);

    expectClearedAsByClear(run.screen());
}

TEST(EndToEnd, EscapeAloneLeavesTheTitleScreenButTheKeysThatStartWithItDoNot) {
    WorkingDirectory dir;
    PtySession run(dir.path());
    ASSERT_TRUE(run.waitUntil(titleShown));
    for (const char* key : {"\x1b[A", "\x1bOP", "\x1b[[A", "\x1b[15;2~", "\x1b[3$", "\x1b[99~"})
        run.send(key);
    // Alt chords, Escape and the key in one write as terminals send them: Alt+x, which
    // would leave the title and then the closing screen were it Escape and x, rxvt's
    // Alt+Up, and Alt+], to which DOS gave the code of Escape.
    for (const char* chord : {"\x1bx", "\x1b\x1b[A", "\x1b]"}) run.send(chord);
    // Enter after them opens the menu: the program read them all, and none left the title.
    run.send("\r");
    EXPECT_TRUE(run.waitUntil(mainMenuShown));

    WorkingDirectory again;
    PtySession leaving(again.path());
    ASSERT_TRUE(leaving.waitUntil(titleShown));
    leaving.send("\x1b");
    EXPECT_TRUE(leaving.waitUntil(closingScreenShown));
    leaving.send("x");
    EXPECT_TRUE(exitedWith(leaving.waitForExit(), 0));
}

// Alt+x is an extended key, as DOS gave it: to the drill two wrong keys, never the Escape
// that ends the typing.
TEST(EndToEnd, AnAltChordInADrillIsTwoWrongKeysAndTheTypingGoesOn) {
    WorkingDirectory dir;
    PtySession run(dir.path());
    ASSERT_NO_FATAL_FAILURE(toMenuWithoutSignals(run));
    ASSERT_NO_FATAL_FAILURE(startLowercaseDrill(run));

    // Escape after the chord ends the typing as a wrong key: three errors say the chord
    // was two of them, and that it did not end the typing itself.
    run.send("\x1bx");
    run.send("\x1b");
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) { return s.shows("Broj grešaka:      3"); }))
        << run.screen().rowWith("Broj grešaka:");
}

// The menu takes an extended key's second code as any key's, as DOS did: Shift+F1 gives
// 0 and 84, which is T, and Ctrl+Left 0 and 115, which is s, from xterm's modifier sequences.
TEST(EndToEnd, ModifiedFunctionAndArrowKeysOpenTheScreensTheirCodesName) {
    struct Chord {
        const char* name;
        const char* bytes;
        const char* shown;
    };
    const Chord chords[] = {
        {"Shift+F1", "\x1b[1;2P", "Točno vrijeme:"},
        {"Ctrl+Left", "\x1b[1;5D", "Za početak pritisnite <SPACE> !"},
    };
    WorkingDirectory dir;
    for (const Chord& chord : chords) {
        PtySession run(dir.path());
        ASSERT_TRUE(run.waitUntil(titleShown));
        run.send("\r");
        ASSERT_TRUE(run.waitUntil(mainMenuShown));
        run.send(chord.bytes);
        EXPECT_TRUE(run.waitUntil([&](const VtermScreen& s) { return s.shows(chord.shown); }))
            << chord.name;
    }
}

TEST(EndToEnd, TheCursorShowsWhileALineIsTypedIn) {
    WorkingDirectory dir;
    PtySession run(dir.path());
    ASSERT_TRUE(run.waitUntil(titleShown));
    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    run.send("c");
    ASSERT_TRUE(
        run.waitUntil([](const VtermScreen& s) { return s.shows("Unesite puno ime datoteke: "); }));
    run.send("ab");
    // The frame that echoes the letters ends with the cursor after them.
    ASSERT_TRUE(run.waitUntil([](const VtermScreen& s) {
        return s.shows("datoteke: ab") && s.cursorVisible() &&
               s.text(s.cursorColumn() - 2, s.cursorRow(), 2) == "ab";
    }));
    std::string row = run.screen().rowWith("datoteke: ab");
    int typedEnd = 0;  // the column after "ab"
    for (int column = 1; column < 80; ++column)
        if (run.screen().text(column, run.screen().cursorRow(), 2) == "ab") typedEnd = column + 2;
    EXPECT_TRUE(run.screen().cursorVisible());
    EXPECT_EQ(run.screen().cursorColumn(), typedEnd) << row;
    EXPECT_EQ(run.screen().text(1, run.screen().cursorRow(), 80), row);

    run.send("\r");
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) { return !s.cursorVisible(); }));
}

}  // namespace
}  // namespace tasto::test
