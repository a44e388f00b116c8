/*
 * Drives the password screen through whole sessions and compares what it shows, what the file
 * holds and what the program's state says. Runs are brought to the screen by atPasswordScreen,
 * answer the question with D or N, and type two entries that either agree or do not. Tests in
 * which nothing may change read the file before the dialogue and compare it byte for byte
 * afterwards. The rest follow a new password into the next start and cover an empty entry, the
 * colour schemes and a write that fails.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "password/password_fixtures.h"
#include "password/password_gate.h"
#include "support/session.h"
#include "support/utf8_text.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

// The password screen from the menu; with a stored password the gate is passed first.
Session atPasswordScreen(std::optional<Text> stored = std::nullopt) {
    SessionSetup setup;
    // Without a stored password the session's own setup stays in place, and the program starts
    // without asking.
    if (stored) {
        FileBytes file = passwordFileFor(*stored);
        setup.prepare = [file](const fs::path& dir) { writeBytes(dir / passwordFileName, file); };
        setup.passwordFile = false;
    }
    Session run = Session::fresh(setup);
    // The password is kept in CP852 codes while keys() takes UTF-8, hence the conversion. This
    // answer has to come before the Enter that leaves the title.
    if (stored) run.keys(cp852ToUtf8(*stored) + "\r");
    run.keys("\r").keys("l");
    return run;
}

FileBytes storedFile(const Session& run) {
    return readBytes(run.directory() / passwordFileName);
}

// The length is counted in glyphs because a cell holds one glyph, however many bytes it takes: "┌"
// is three bytes in UTF-8 and one column on the screen.
void expectShown(const Session& run, int column, int row, std::string_view expected) {
    EXPECT_EQ(run.text(column, row, glyphCount(expected)), expected)
        << "at " << column << "," << row;
}

void expectNowhereOnScreen(const Session& run, const std::string& secret) {
    // A password of blanks would be found in the empty parts of the screen, so there is nothing to
    // look for.
    if (secret.find_first_not_of(' ') == std::string::npos) return;
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(run.row(row).find(secret), std::string::npos) << "row " << row;
}

TEST(PasswordScreen, ExplainsThePasswordAndAsksWhetherToSetOne) {
    Session run = atPasswordScreen();
    expectShown(run, 1, 1, "┌");
    expectShown(run, 79, 25, "┘");
    expectShown(run, 29, 1, "< TASTO - verzija 1.0 >");
    EXPECT_EQ(run.row(3),
              "│ ► Lozinka:                                                                  │");
    expectShown(run, 3, 5, "   Ovdje možete postaviti/promijeniti lozinku. Ako lozinka postoji,");
    expectShown(run, 3, 6, "   program će pitati za nju svaki put kad se pokrene.");
    expectShown(run, 3, 8, "   Samo onaj tko zna lozinku može koristiti program.");
    expectShown(run, 3, 10, "   Lozinka može imati do 12 slova/brojki engleske abecede.");
    expectShown(run, 3, 11, "   Razlikuju se mala i velika slova !!!");
    expectShown(run, 3, 15, "   Lozinka trenutno NIJE postavljena.");
    // The lines start in column 3 with three blanks, so column 6 holds the first visible letter.
    EXPECT_EQ(run.cell(6, 15).foreground, 14);
    expectShown(run, 3, 17, "   Da li želite postaviti lozinku? [D/N] ");
    EXPECT_EQ(run.cell(6, 17).foreground, 15);
    std::string bottomEdge = "└";
    // 77 strokes and two corners make up the 79 columns of the frame.
    for (int i = 0; i < 77; ++i) bottomEdge += "─";
    EXPECT_EQ(run.text(1, 25, 79), bottomEdge + "┘");  // no footer while asking

    // Only D and N answer, in either case; the answer stands right after the question.
    run.keys("x\r\x1b ").extendedKey(72);
    expectShown(run, 44, 17, "  ");
    EXPECT_EQ(run.cursorColumn(), 44);
    EXPECT_EQ(run.cursorRow(), 17);
    run.keys("n");
    expectShown(run, 44, 17, "Ne");
    expectShown(run, 32, 25, "< Enter - kraj >");
    // While the screen waits for Enter the cursor is parked in column 80, just outside the frame,
    // which ends in column 79.
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);
    // Once the question is answered, Escape, a blank and even D do nothing; Enter alone leads back
    // to the menu.
    run.keys("\x1b d");
    EXPECT_FALSE(run.atMainMenu());
    run.keys("\r");
    EXPECT_TRUE(run.atMainMenu());
}

TEST(PasswordScreen, SaysNoToAPasswordInForceAndLeavesTheFileAlone) {
    Session run = atPasswordScreen(Text("abc"_cp));
    FileBytes before = storedFile(run);
    expectShown(run, 3, 15, "   Lozinka je trenutno postavljena.");
    expectShown(run, 3, 17, "   Da li želite postaviti NOVU lozinku? [D/N] ");
    run.keys("N");
    expectShown(run, 49, 17, "Ne");
    // The row where the first entry would be asked for is still empty, so N did not open the
    // dialogue.
    EXPECT_EQ(run.row(19),
              "│                                                                             │");
    expectShown(run, 32, 25, "< Enter - kraj >");
    run.keys("\r");
    EXPECT_TRUE(run.atMainMenu());
    EXPECT_EQ(storedFile(run), before);
}

struct FlowCase {
    std::string name;
    std::optional<Text> stored;   // the password in force, if any
    std::string first, second;    // typed, without Enter
    std::string message;          // row 23
    std::optional<Text> written;  // what the file holds afterwards, when it was written
};

TEST(PasswordScreen, StoresTwoAgreeingEntriesAndRefusesDifferingOnes) {
    // A case without a written password expects the file and the state to be as they were. Entries
    // are compared with regard to case, and "Tajna" against "tajna" counts as differing. Of twenty
    // characters the first twelve are stored, though twenty asterisks are shown.
    const FlowCase cases[] = {
        {"first password", std::nullopt, "tajna", "tajna", "Lozinka je postavljena.",
         Text("tajna"_cp)},
        {"first password, entries differ in case", std::nullopt, "Tajna", "tajna",
         "Ne poklapaju se. Lozinka i dalje NIJE postavljena.", std::nullopt},
        {"first password, second entry empty", std::nullopt, "tajna", "",
         "Ne poklapaju se. Lozinka i dalje NIJE postavljena.", std::nullopt},
        {"twenty characters keep their first twelve", std::nullopt, "abcdefghijklmnopqrst",
         "abcdefghijklmnopqrst", "Lozinka je postavljena.", Text("abcdefghijkl"_cp)},
        {"blanks only", std::nullopt, "   ", "   ", "Lozinka je postavljena.", Text(12, ' ')},
        {"letters of the code page", std::nullopt, "čćžšđ", "čćžšđ", "Lozinka je postavljena.",
         Text("čćžšđ"_cp)},
        {"new password", Text("abc"_cp), "Nova1", "Nova1", "Lozinka je promijenjena.",
         Text("Nova1"_cp)},
        {"new password, entries differ", Text("abc"_cp), "Nova1", "Nova2",
         "Ne poklapaju se. Lozinka NIJE promijenjena.", std::nullopt},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session run = atPasswordScreen(c.stored);
        FileBytes before = storedFile(run);
        // The label for a new password takes 32 columns from column 3 on and ends in column 34;
        // the one for a first password takes 27 and ends in column 29. The entry follows directly.
        const int entryColumn = c.stored ? 35 : 30;
        run.keys("d");
        expectShown(run, c.stored ? 49 : 44, 17, "Da");
        expectShown(run, 3, 19,
                    c.stored ? "   NOVA lozinka               : " : "   Lozinka               : ");
        run.keys(c.first + "\r");
        expectShown(run, 3, 20,
                    c.stored ? "   Ponovo unesite NOVU lozinku: " : "   Ponovo unesite lozinku: ");
        run.keys(c.second + "\r");

        int first = glyphCount(c.first), second = glyphCount(c.second);
        // One column more than was typed is read, so that an asterisk too many would be noticed.
        // An empty second entry expects a single blank.
        EXPECT_EQ(run.text(entryColumn, 19, first + 1), std::string(first, '*') + " ");
        EXPECT_EQ(run.text(entryColumn, 20, second + 1), std::string(second, '*') + " ");
        expectNowhereOnScreen(run, c.first);

        // The result blinks in the text colour on red; the closing line is back on the
        // scheme's own colours.
        int messageColumn = 40 - static_cast<int>(c.message.size() / 2);
        // The message is centred on column 40: "Lozinka je postavljena." has 23 characters, and 40
        // - 23 / 2 gives column 29. Counting bytes works because these messages are plain ASCII;
        // one with a letter such as č would need glyphCount.
        expectShown(run, messageColumn, 23, c.message);
        CellView message = run.cell(messageColumn, 23);
        EXPECT_TRUE(message.blink);
        EXPECT_EQ(message.background, 4);
        EXPECT_EQ(message.foreground, 15);
        expectShown(run, 32, 25, "< Enter - kraj >");
        EXPECT_EQ(run.cell(32, 25).background, 1);
        EXPECT_EQ(run.cell(32, 25).foreground, 14);
        EXPECT_FALSE(run.cell(32, 25).blink);

        if (c.written) {
            // Compares with a file encoded from the expected password, so the state and the check
            // bytes are verified along with the characters.
            EXPECT_EQ(storedFile(run), passwordFileFor(*c.written));
            EXPECT_TRUE(run.state().password.isSet);
        } else {
            EXPECT_EQ(storedFile(run), before);
            EXPECT_EQ(run.state().password.isSet, c.stored.has_value());
        }
        run.keys("\r");
        EXPECT_TRUE(run.atMainMenu());
    }
}

TEST(PasswordScreen, AFirstPasswordHoldsForTheRestOfTheRunAndTheNextStart) {
    FileBytes written;
    {
        // The block ends this run before the next one starts; only the bytes in `written` go
        // across.
        Session run = atPasswordScreen();
        run.keys("d").keys("Tajna7\r").keys("Tajna7\r").keys("\r");
        ASSERT_TRUE(run.atMainMenu());
        // The menu takes the capital letter too. The screen must now speak of a password in force,
        // although the program was started without one.
        run.keys("L");
        expectShown(run, 3, 15, "   Lozinka je trenutno postavljena.");
        expectShown(run, 3, 17, "   Da li želite postaviti NOVU lozinku? [D/N] ");
        written = storedFile(run);
        struct stat info {};
        ASSERT_EQ(::stat((run.directory() / passwordFileName).c_str(), &info), 0);
        // The mask keeps the permission bits along with setuid, setgid and sticky. The new file
        // must be readable and writable by its owner and closed to everyone else.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    Session next = Session::fresh(
        {.prepare = [written](const fs::path& dir) { writeBytes(dir / passwordFileName, written); },
         .passwordFile = false});
    EXPECT_EQ(next.row(1), " Unesite korisničku lozinku:");
    next.keys("Tajna7\r");
    EXPECT_FALSE(next.ended());
    EXPECT_EQ(next.text(1, 1, 1), "╔");
}

TEST(PasswordScreen, AnEmptyFirstEntryLeavesAtOnceWithTheErrorSignal) {
    for (bool soundOn : {true, false}) {
        Session run = Session::fresh();
        run.keys("\r");
        // This key in the menu turns the sound off, so the second pass checks the same way out in
        // silence.
        if (!soundOn) run.keys("z");
        FileBytes before = storedFile(run);
        run.keys("l").keys("d");
        // Drops tones from earlier in the run, so that what is counted below comes from the empty
        // entry.
        run.clearTones();
        run.keys("\r");
        EXPECT_TRUE(run.atMainMenu()) << soundOn;
        // Tones are expected exactly when the sound is on.
        EXPECT_EQ(run.tones().empty(), !soundOn) << soundOn;
        EXPECT_EQ(storedFile(run), before) << soundOn;
        EXPECT_FALSE(run.state().password.isSet) << soundOn;
    }
}

TEST(PasswordScreen, ClosesOnEachSchemesOwnBackground) {
    struct Scheme {
        int text, accent, background;
    };
    // Text, accent and background colour of the six schemes, in the order in which the menu steps
    // through them.
    const Scheme schemes[] = {{15, 14, 1}, {15, 14, 0}, {15, 9, 0},
                              {15, 10, 0}, {15, 11, 0}, {0, 1, 7}};
    for (int number = 1; number <= 6; ++number) {
        const Scheme& s = schemes[number - 1];
        Session run = Session::fresh();
        run.keys("\r");
        // A run starts in scheme 1 and each N moves one further, so scheme 4 takes three presses.
        for (int i = 1; i < number; ++i) run.keys("n");
        run.keys("l").keys("d").keys("ab\r").keys("ba\r");
        // The entries "ab" and "ba" differ, which brings up the refusal of 50 characters in
        // columns 15 to 64; column 20 lies inside it. The other two cells belong to the closing
        // line and to the explanation.
        CellView message = run.cell(20, 23), closing = run.cell(32, 25), body = run.cell(5, 5);
        EXPECT_EQ(message.background, 4) << number;
        EXPECT_EQ(message.foreground, s.text) << number;
        EXPECT_TRUE(message.blink) << number;
        EXPECT_EQ(closing.background, s.background) << number;
        EXPECT_EQ(closing.foreground, s.accent) << number;
        EXPECT_EQ(body.background, s.background) << number;
        EXPECT_EQ(body.foreground, s.text) << number;
        run.keys("\r");
        // Back in the menu the scheme's background must be in force again, not the red of the
        // message.
        EXPECT_EQ(run.cell(30, 10).background, s.background) << number;
    }
}

TEST(PasswordScreen, AFailedWriteEndsWithTheFatalReportAndNoTraceOfThePassword) {
    Session run = atPasswordScreen();
    // Something the new file cannot be renamed over takes the file's place.
    fs::remove(run.directory() / passwordFileName);
    fs::create_directory(run.directory() / passwordFileName);
    fs::create_directory(run.directory() / passwordFileName / "kept");
    run.keys("d").keys("tajna\r").keys("tajna\r");
    EXPECT_TRUE(run.ended());
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_NE(run.report().find("lozinka.dat"), std::string::npos) << run.report();
    EXPECT_EQ(run.report().find("tajna"), std::string::npos) << run.report();
    // Nothing says the password was set.
    EXPECT_EQ(run.row(23),
              "│                                                                             │");
    // The directory that was put in the way must be all that is left, so the file written for the
    // rename has to be gone as well.
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(run.directory()))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{passwordFileName});
    EXPECT_TRUE(fs::is_directory(run.directory() / passwordFileName / "kept"));
}

}  // namespace
}  // namespace tasto::test
