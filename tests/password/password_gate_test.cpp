/*
 * Starts whole sessions on prepared password files and checks how the program goes on: it stops
 * with a message and a note, starts at once, or asks for the password. The table of files is built
 * by spoiling valid ones at offsets that findLayout supplies, and one test walks through it.
 * Further tests answer the prompt, look at what a start leaves behind, and feed readMaskedLine
 * directly from queued keys. The prepare step has to put the file in place before the program
 * looks for it, so it is handed to Session::fresh and not run afterwards.
 */
#include "password/password_gate.h"

#include <gtest/gtest.h>

#include <functional>

#include "password/password_fixtures.h"
#include "screen/console.h"
#include "support/queued_devices.h"
#include "support/session.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

const std::string missingMessage =
    " Datoteka \"Lozinka.dat\" ne postoji. Program se ne može pokrenuti.";
const std::string changedMessage =
    " Datoteka \"Lozinka.dat\" je mijenjana. Program se ne može pokrenuti.";
const std::string prompt = " Unesite korisničku lozinku:";
const std::string wrongMessage = " Upisana lozinka nije točna. Ulazak u program nije omogućen.";
const std::string advice = " Savjet - pazite na velika i mala slova !";

// Serves as the sign that the gate let the run through: a run stopped at the gate leaves row 18
// empty.
bool titleShown(const Session& run) {
    return run.row(18).find("Program za učenje slijepog tipkanja") != std::string::npos;
}

// The lambda holds its own copy of the bytes. With passwordFile = false the session adds no file
// of its own, so the gate sees exactly what prepare wrote, or nothing.
Session startWith(const FileBytes& file) {
    return Session::fresh(
        {.prepare = [file](const fs::path& dir) { writeBytes(dir / passwordFileName, file); },
         .passwordFile = false});
}

FileBytes with(FileBytes bytes, std::size_t position, uint8_t value) {
    bytes[position] = value;
    return bytes;
}

// XOR with a value other than zero changes the byte whatever it held: 0x00 becomes 0x5A and 0x5A
// becomes 0x00. The result can therefore not equal the original by chance.
FileBytes altered(const FileBytes& bytes, std::size_t position) {
    return with(bytes, position, bytes[position] ^ 0x5A);
}

// Below the screen, once the terminal is restored, what a newcomer can do about it.
const std::string missingNote =
    "tasto: no lozinka.dat here; `tasto --init` makes a new one in this directory";
// The end of the note is the system's text for EISDIR, the error for opening a directory for
// writing.
const std::string unopenableNote =
    "tasto: lozinka.dat cannot be opened for reading and writing: Is a directory";
const std::string changedNote =
    "tasto: lozinka.dat was changed; move it away and `tasto --init` makes a new one";

// The first two outcomes show the same message on the screen and differ in the note printed below
// it, so a test has to check both texts to tell them apart.
enum class Outcome { missing, unopenable, changed, startsAtOnce, asks };

struct GateCase {
    std::string name;
    std::function<void(const fs::path&)> prepare;
    Outcome expected;
};

// Returns the table for the gate test. The spoiled files start from one of two valid ones, without
// a password or with "abc", so that a refusal can be put down to the one thing that was changed.
std::vector<GateCase> gateCases() {
    const FoundLayout layout = findLayout();
    const FileBytes fresh = passwordFileFor(""_cp, stateNoPassword);
    const FileBytes withPassword = passwordFileFor("abc"_cp);
    auto file = [](FileBytes bytes) {
        return [bytes](const fs::path& dir) { writeBytes(dir / passwordFileName, bytes); };
    };
    // A valid file has 20 bytes; these two miss that by one on either side. The longer one keeps
    // the valid 20 bytes in front, so a reader that stopped after them would not notice the extra
    // one.
    FileBytes short19(fresh.begin(), fresh.end() - 1);
    FileBytes long21 = fresh;
    long21.push_back(0);
    FileBytes everyCheckWrong = withPassword;
    // XOR with 0xFF inverts all eight bits, so no check byte keeps its right value.
    for (std::size_t position : layout.checksAt) everyCheckWrong[position] ^= 0xFF;
    FileBytes junkCharacters = fresh;
    // The cast keeps the low eight bits: offset 0 gives 200, and offset 2 would give 274, stored
    // as 18. The case expects a normal start, which settles that character bytes do not matter
    // while no password is set.
    for (std::size_t position : layout.characterAt)
        junkCharacters[position] = static_cast<uint8_t>(position * 37 + 200);

    // The case with capitals relies on a file system that tells "Lozinka.dat" from "lozinka.dat".
    // A state byte of numeric zero is refused although the file labelled "state 0" starts at once,
    // so the two must not be confused when a case is added.
    std::vector<GateCase> cases = {
        {"no file", [](const fs::path&) {}, Outcome::missing},
        {"a directory of that name",
         [](const fs::path& dir) { fs::create_directory(dir / passwordFileName); },
         Outcome::unopenable},
        {"the name in capitals only",
         [fresh](const fs::path& dir) { writeBytes(dir / "Lozinka.dat", fresh); },
         Outcome::missing},
        {"empty", file({}), Outcome::changed},
        {"19 bytes", file(short19), Outcome::changed},
        {"21 bytes", file(long21), Outcome::changed},
        {"state 2", file(with(fresh, layout.stateAt, '2')), Outcome::changed},
        {"state 0 as a byte", file(with(fresh, layout.stateAt, 0)), Outcome::changed},
        {"state 1 with every check byte wrong", file(everyCheckWrong), Outcome::changed},
        {"state 0 with junk character bytes", file(junkCharacters), Outcome::startsAtOnce},
        {"state 0", file(fresh), Outcome::startsAtOnce},
        {"state 1", file(withPassword), Outcome::asks},
    };
    // Check bytes are altered one at a time and under both states, so a byte that the gate
    // ignored, or looked at only when a password is set, fails under its own name. Seven check
    // bytes add 14 cases to the 12 above.
    for (std::size_t i = 0; i < layout.checksAt.size(); ++i) {
        std::size_t position = layout.checksAt[i];
        cases.push_back({"check byte " + std::to_string(i + 1) + " altered, state 0",
                         file(altered(fresh, position)), Outcome::changed});
        cases.push_back({"check byte " + std::to_string(i + 1) + " altered, state 1",
                         file(altered(withPassword, position)), Outcome::changed});
    }
    return cases;
}

// The gate's messages stand alone on row 1 of a screen cleared in the colours the console
// started with, and the program has ended normally with its note.
void expectStoppedWith(const Session& run, const std::string& message, const std::string& note,
                       const std::string& name) {
    EXPECT_TRUE(run.ended()) << name;
    EXPECT_EQ(run.exitCode(), 0) << name;
    EXPECT_EQ(run.report(), note) << name;
    EXPECT_EQ(run.row(1), message) << name;
    // A prompt or a title drawn before the stop would show up in these rows.
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.row(row), "") << name << ", row " << row;
    EXPECT_EQ(run.cursorRow(), 2) << name;
    EXPECT_EQ(run.cursorColumn(), 1) << name;
    // The messages begin with a blank, so their first letter stands in column 2. Colours 7 on 0
    // are the light grey on black of text mode, without the colours of the program's own screens.
    CellView first = run.cell(2, 1);
    EXPECT_EQ(first.foreground, 7) << name;
    EXPECT_EQ(first.background, 0) << name;
    EXPECT_FALSE(first.blink) << name;
}

TEST(PasswordGate, DecidesOnEveryKindOfFile) {
    for (const GateCase& c : gateCases()) {
        // Each case gets a session of its own, so neither files nor state carry over from the case
        // before.
        Session run = Session::fresh({.prepare = c.prepare, .passwordFile = false});
        switch (c.expected) {
            case Outcome::missing:
                expectStoppedWith(run, missingMessage, missingNote, c.name);
                break;
            case Outcome::unopenable:
                expectStoppedWith(run, missingMessage, unopenableNote, c.name);
                break;
            case Outcome::changed:
                expectStoppedWith(run, changedMessage, changedNote, c.name);
                break;
            case Outcome::startsAtOnce:
                EXPECT_FALSE(run.ended()) << c.name;
                EXPECT_TRUE(titleShown(run)) << c.name;
                EXPECT_FALSE(run.state().password.isSet) << c.name;
                break;
            case Outcome::asks:
                EXPECT_FALSE(run.ended()) << c.name;
                // The prompt fills columns 1 to 28 and one blank follows it, which puts the first
                // typed character in column 30. The blank itself does not appear in row(), which
                // leaves out trailing blanks.
                EXPECT_EQ(run.row(1), prompt) << c.name;
                EXPECT_EQ(run.row(2), "") << c.name;
                EXPECT_EQ(run.cursorColumn(), 30) << c.name;
                EXPECT_EQ(run.cursorRow(), 1) << c.name;
                EXPECT_TRUE(run.state().password.isSet) << c.name;
                break;
        }
    }
}

TEST(PasswordGate, TakesOnlyTheStoredPasswordAsTyped) {
    struct Case {
        Text stored;
        std::vector<uint8_t> typed;  // without the Enter that ends the line
        bool accepted;
    };
    auto keys = [](TextView typed) { return std::vector<uint8_t>(typed.begin(), typed.end()); };
    // Blanks at the end make no difference: "abc   " passes for "abc", and a stored password of
    // blanks takes an empty line. A blank in front does count. Backspace and Escape act before the
    // comparison, so both "abx", Backspace, "c" and "zz", Escape, "abc" arrive as "abc".
    const Case cases[] = {
        {Text("abc"_cp), keys(TextView::fromCodes("abc")), true},
        {Text("abc"_cp), keys(TextView::fromCodes("abc   ")), true},
        {Text("abc"_cp), keys(TextView::fromCodes("ABC")), false},
        {Text("abc"_cp), keys(TextView::fromCodes("Abc")), false},
        {Text("abc"_cp), keys(TextView::fromCodes("ab")), false},
        {Text("abc"_cp), keys(TextView::fromCodes("abcd")), false},
        {Text("abc"_cp), keys(TextView::fromCodes(" abc")), false},
        {Text("abc"_cp), keys(TextView::fromCodes("abx\bc")), true},
        {Text("abc"_cp), {'z', 'z', 27, 'a', 'b', 'c'}, true},
        {Text("abcdefghijkl"_cp), keys(TextView::fromCodes("abcdefghijkl")), true},
        {Text("abcdefghijkl"_cp), keys(TextView::fromCodes("abcdefghijk")), false},
        // A longer password keeps its first twelve, and only twelve typed characters count.
        {Text("abcdefghijklmno"_cp), keys(TextView::fromCodes("abcdefghijklmno")), true},
        {Text("abcdefghijklmno"_cp), keys(TextView::fromCodes("abcdefghijkl")), true},
        {Text("abcdefghijklmno"_cp), keys(TextView::fromCodes("abcdefghijklxyz")), true},
        {Text("abcdefghijklmno"_cp), keys(TextView::fromCodes("abcdefghijk")), false},
        {Text("     "_cp), keys(TextView::fromCodes("")), true},
        {Text("     "_cp), keys(TextView::fromCodes("  ")), true},
        {Text("     "_cp), keys(TextView::fromCodes("x")), false},
        {Text("čšž"_cp), keys("čšž"_cp), true},
        {Text("čšž"_cp), keys("ČŠŽ"_cp), false},
        {Text({static_cast<char>(254), static_cast<char>(255)}), {254, 255}, true},
    };
    for (const Case& c : cases) {
        Session run = startWith(passwordFileFor(c.stored));
        // The codes go in as CP852 bytes and not as UTF-8 text, so the table can hold 254, 255 and
        // Escape as they stand.
        for (uint8_t code : c.typed) run.codes({code});
        run.keys("\r");
        std::string name =
            "stored \"" + cp852ToUtf8(c.stored) + "\", typed " + std::to_string(c.typed.size());
        if (c.accepted) {
            EXPECT_FALSE(run.ended()) << name;
            EXPECT_TRUE(titleShown(run)) << name;
        } else {
            EXPECT_TRUE(run.ended()) << name;
            EXPECT_EQ(run.row(2), wrongMessage) << name;
        }
    }
}

TEST(PasswordGate, AWrongPasswordEndsTheProgramWithTheBlinkingAdvice) {
    Session run = startWith(passwordFileFor("tajna"_cp));
    run.keys("Tajna\r");
    EXPECT_TRUE(run.ended());
    EXPECT_EQ(run.exitCode(), 0);
    // Unlike a stop over the file, a wrong password leaves no note below the screen.
    EXPECT_EQ(run.report(), "");
    EXPECT_EQ(run.row(1), prompt + " *****");
    EXPECT_EQ(run.row(2), wrongMessage);
    EXPECT_EQ(run.row(3), advice);
    for (int row = 4; row <= 25; ++row) EXPECT_EQ(run.row(row), "") << row;
    EXPECT_EQ(run.cursorRow(), 4);
    EXPECT_EQ(run.cursorColumn(), 1);

    // cell() takes the column first and the row second. Both texts begin with a blank, so these
    // are the first letters of the refusal on row 2 and of the advice on row 3; only the advice is
    // bright and blinks.
    CellView wrong = run.cell(2, 2), shown = run.cell(2, 3);
    EXPECT_FALSE(wrong.blink);
    EXPECT_EQ(wrong.foreground, 7);
    EXPECT_TRUE(shown.blink);
    EXPECT_EQ(shown.foreground, 15);
    EXPECT_EQ(shown.background, 0);
}

TEST(PasswordGate, ARightPasswordGoesOnToTheTitleAndTheMenu) {
    Session run = startWith(passwordFileFor("tajna"_cp));
    run.keys("tajna\r");
    EXPECT_TRUE(titleShown(run));
    EXPECT_EQ(run.cell(1, 1).background, 1);
    run.keys("\r");
    // Reads eight characters from column 18 of row 3, the length of the menu item, so a shifted
    // menu fails as well.
    EXPECT_EQ(run.text(18, 3, 8), "< Uvod >");
    EXPECT_TRUE(run.state().password.isSet);
}

// The first session reads a file with a password and is destroyed while its prompt is still
// unanswered. The second one must start with no trace of that password in its state.
TEST(PasswordGate, EveryStartDecidesAfresh) {
    { Session asked = startWith(passwordFileFor("tajna"_cp)); }
    Session run = Session::fresh();
    EXPECT_TRUE(titleShown(run));
    EXPECT_FALSE(run.state().password.isSet);
    EXPECT_TRUE(run.state().password.stored.empty());
}

// The leftover with ".tasto-" in its name has to go, while the backup, whose name begins with
// lozinka.dat too, has to stay. A cleanup that matched on that beginning alone would delete the
// user's copy.
TEST(PasswordGate, AStartClearsWhatAKilledPasswordWriteLeft) {
    Session run = Session::fresh(
        {.prepare =
             [](const fs::path& dir) {
                 // The real file has no password and the leftover holds one, so reaching the title
                 // also shows that the leftover was not read in its place.
                 writeBytes(dir / passwordFileName, passwordFileFor(""_cp, stateNoPassword));
                 writeBytes(dir / "lozinka.dat.tasto-k3x9q0", passwordFileFor("tajna"_cp));
                 writeBytes(dir / "lozinka.dat.backup", passwordFileFor("tajna"_cp));
             },
         .passwordFile = false});
    EXPECT_TRUE(titleShown(run));
    EXPECT_FALSE(fs::exists(run.directory() / "lozinka.dat.tasto-k3x9q0"));
    EXPECT_TRUE(fs::exists(run.directory() / "lozinka.dat.backup"));
}

struct MaskedCase {
    const char* name;
    std::vector<uint8_t> keys;
    // Limits what is returned, not what is typed: the case "kept" types four characters with a
    // limit of 2, shows four asterisks and returns "ab".
    std::size_t keep;
    std::string expected;
    std::string shown;  // row 1 from column 1, as CP852 codes
};

TEST(ReadMaskedLine, EditsLikeLineInputAndShowsOnlyAsterisks) {
    // An extended key arrives as 0 followed by a second code, and both must be dropped. The second
    // codes used here, 72 and 83, are the letters H and S, so a reader that skipped only the 0
    // would return "HaSb".
    const MaskedCase cases[] = {
        {"plain", {'a', 'B', '7', 13}, 12, "aB7", "***  "},
        {"Backspace", {'a', 'b', 8, 'c', 13}, 12, "ac", "**   "},
        {"Backspace on an empty line", {8, 8, 'x', 13}, 12, "x", "*    "},
        {"Escape", {'a', 'b', 'c', 27, 'd', 13}, 12, "d", "*    "},
        {"extended keys", {0, 72, 'a', 0, 83, 'b', 13}, 12, "ab", "**   "},
        {"control codes", {9, 1, 'a', 10, 13}, 12, "a", "*    "},
        {"blanks and the top codes",
         {' ', 254, 255, 13},
         12,
         {' ', static_cast<char>(254), static_cast<char>(255)},
         "***  "},
        {"kept", {'a', 'b', 'c', 'd', 13}, 2, "ab", "**** "},
        {"Enter alone", {13}, 12, "", "     "},
    };
    for (const MaskedCase& c : cases) {
        QueuedDevices devices;
        devices.keys.assign(c.keys.begin(), c.keys.end());
        // Ties the console functions to the queued keys for one pass of the loop. The checks on
        // row 1 and on the cursor need a blank screen with the cursor at its top left in each
        // case.
        ConsoleBinding binding(devices.devices());
        EXPECT_EQ(readMaskedLine(c.keep).codes(), c.expected) << c.name;
        // Reads as many cells as the expected text has, including its blanks at the end. That
        // catches asterisks that Backspace or Escape should have wiped out: after "abc", Escape
        // and "d" just one may be left.
        std::string shown;
        for (int column = 1; column <= static_cast<int>(c.shown.size()); ++column)
            shown += static_cast<char>(consoleScreen().cell(column, 1).code);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(cursorColumn(), 1) << c.name;
        EXPECT_EQ(cursorRow(), 2) << c.name;
    }
}

// The line is full after 126 letters, so the last four of the 130 are dropped. Backspace must then
// remove the 126th and not one of the dropped ones, which makes room for the '!' at the end.
TEST(ReadMaskedLine, TakesAtMost126Characters) {
    QueuedDevices devices;
    for (int i = 0; i < 130; ++i) devices.keys.push_back(static_cast<uint8_t>('a' + i % 26));
    devices.keys.push_back(8);
    devices.keys.push_back('!');
    devices.keys.push_back(13);
    ConsoleBinding binding(devices.devices());
    // A limit of 255 lies above 126, so the size checked next comes from the limit on typing and
    // not from this argument.
    Text line = readMaskedLine(255);
    ASSERT_EQ(line.size(), 126u);
    EXPECT_EQ(line.back(), '!');
    // 126 asterisks: 80 on row 1 and 46 on row 2, and nothing of the typed letters.
    int asterisks = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            uint8_t code = consoleScreen().cell(column, row).code;
            if (code == '*')
                ++asterisks;
            else
                EXPECT_EQ(code, ' ') << column << "," << row;
        }
    }
    EXPECT_EQ(asterisks, 126);
    // The asterisks ran on into row 2, and Enter moves the cursor to the row after it.
    EXPECT_EQ(cursorRow(), 3);
}

}  // namespace
}  // namespace tasto::test
