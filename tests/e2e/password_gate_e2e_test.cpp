// The password gate and `--init` of the built program in a real terminal: what a user sees
// before the title screen, and what stays in the terminal when the gate ends the program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "e2e/tasto_screens.h"
#include "password/password_file.h"
#include "support/utf8_text.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

void storePassword(const fs::path& dir, TextView password) {
    PasswordFileBytes bytes = encodePasswordFile(password, statePasswordSet);
    std::ofstream(dir / passwordFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole row of the terminal: the text and blanks to its end.
std::string wholeRow(std::string_view utf8) {
    return std::string(utf8) + std::string(80 - glyphCount(utf8), ' ');
}

const char* const prompt = " Unesite korisničku lozinku: ";

// The prompt stands at the top left of a screen centred in a larger terminal, the cursor
// shown after it. A resize repaints the whole screen at its new place, the cursor after the
// stars typed so far, from wherever the terminal's cursor was.
TEST(PasswordGateEndToEnd, ACentredPromptIsRepaintedWholeWithItsCursorAfterAResize) {
    WorkingDirectory dir;
    storePassword(dir.path(), "tajna"_cp);
    PtyOptions options;
    options.columns = 100;
    options.rows = 30;
    PtySession run(dir.path(), options);
    ASSERT_TRUE(run.waitForText(11, 3, prompt)) << run.output();
    run.send("taj");
    ASSERT_TRUE(run.waitForText(11, 3, std::string(prompt) + "***"));
    const int promptColumns = static_cast<int>(glyphCount(prompt));
    EXPECT_TRUE(run.screen().cursorVisible());
    EXPECT_EQ(run.screen().cursorColumn(), 11 + promptColumns + 3);
    EXPECT_EQ(run.screen().cursorRow(), 3);

    run.resize(90, 27);
    ASSERT_TRUE(run.waitForText(6, 2, std::string(prompt) + "***")) << run.output();
    for (int row = 1; row <= 27; ++row)
        EXPECT_EQ(run.screen().text(1, row, 5), "     ") << "left of the screen, row " << row;
    EXPECT_EQ(run.screen().text(1, 3, 90), std::string(90, ' ')) << "the old prompt's row";
    EXPECT_TRUE(run.screen().cursorVisible());
    EXPECT_EQ(run.screen().cursorColumn(), 6 + promptColumns + 3);
    EXPECT_EQ(run.screen().cursorRow(), 2);
    run.send("na\r");
    EXPECT_TRUE(run.waitUntil([](const VtermScreen& s) { return titleShownAt(s, 5, 1); }))
        << run.output();
}

TEST(PasswordGateEndToEnd, AWrongPasswordLeavesBothLinesInTheTerminal) {
    WorkingDirectory dir;
    storePassword(dir.path(), "tajna"_cp);
    PtySession run(dir.path());
    ASSERT_TRUE(run.waitForText(1, 1, prompt)) << run.output();
    run.send("Tajna\r");
    std::optional<int> status = run.waitForExit();
    EXPECT_TRUE(exitedWith(status, 0)) << (status ? *status : -1);

    EXPECT_EQ(run.screen().text(1, 1, 80), wholeRow(std::string(prompt) + "*****"));
    EXPECT_EQ(run.screen().text(1, 2, 80),
              wholeRow(" Upisana lozinka nije točna. Ulazak u program nije omogućen."));
    EXPECT_EQ(run.screen().text(1, 3, 80), wholeRow(" Savjet - pazite na velika i mala slova !"));
    ShownCell wrong = run.screen().cell(2, 2), shown = run.screen().cell(2, 3);
    EXPECT_FALSE(wrong.blink);
    EXPECT_TRUE(shown.blink);
    EXPECT_EQ(shown.foreground, paletteOfDosColour[15]);
    EXPECT_EQ(run.output().find("Tajna"), std::string::npos)
        << "the typed password went to the terminal";
    EXPECT_TRUE(run.screen().cursorVisible());
    EXPECT_GE(run.screen().cursorRow(), 4);
}

TEST(PasswordGateEndToEnd, TheRightPasswordOpensTheProgram) {
    WorkingDirectory dir;
    storePassword(dir.path(), "tajna"_cp);
    PtySession run(dir.path());
    ASSERT_TRUE(run.waitForText(1, 1, prompt)) << run.output();
    run.send("taj");
    ASSERT_TRUE(run.waitForText(30, 1, "***"));
    run.send("na\r");
    ASSERT_TRUE(run.waitUntil(titleShown)) << run.output();
    run.send("\x1b");
    ASSERT_TRUE(run.waitUntil(closingScreenShown));
    run.send("x");
    EXPECT_TRUE(exitedWith(run.waitForExit(), 0));
    EXPECT_EQ(run.output().find("tajna"), std::string::npos);
}

TEST(PasswordGateEndToEnd, WithoutAPasswordFileTheProgramSaysSoAndHowToMakeOne) {
    WorkingDirectory dir;
    fs::remove(dir.path() / passwordFileName);
    PtySession run(dir.path());
    std::optional<int> status = run.waitForExit();
    EXPECT_TRUE(exitedWith(status, 0)) << (status ? *status : -1);
    EXPECT_EQ(run.screen().text(1, 1, 80),
              wholeRow(" Datoteka \"Lozinka.dat\" ne postoji. Program se ne može pokrenuti."));
    // Below it, once the terminal is restored, what a newcomer can do about it.
    EXPECT_EQ(run.screen().text(1, 2, 80),
              wholeRow("tasto: no lozinka.dat here; `tasto --init` makes a new one in this "
                       "directory"));
    for (int row = 3; row <= 25; ++row)
        EXPECT_EQ(run.screen().text(1, row, 80), std::string(80, ' ')) << row;
}

TEST(PasswordGateEndToEnd, InitMakesAFileWithoutAPasswordAndNeverReplacesOne) {
    WorkingDirectory dir;
    const fs::path file = dir.path() / passwordFileName;
    storePassword(dir.path(), "tajna"_cp);
    const std::string stored = contentOf(file);
    {
        PtySession run(dir.path(), {.arguments = {"--init"}});
        EXPECT_TRUE(exitedWith(run.waitForExit(), 1));
        EXPECT_EQ(run.screen().text(1, 1, 80),
                  wholeRow("tasto: lozinka.dat exists already and is left as it is"));
    }
    EXPECT_EQ(contentOf(file), stored);

    fs::remove(file);
    {
        PtySession run(dir.path(), {.arguments = {"--init"}});
        EXPECT_TRUE(exitedWith(run.waitForExit(), 0));
    }
    PasswordFileBytes fresh = encodePasswordFile(""_cp, stateNoPassword);
    EXPECT_EQ(contentOf(file), std::string(fresh.begin(), fresh.end()));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    {
        PtySession run(dir.path());
        EXPECT_TRUE(run.waitUntil(titleShown)) << run.output();
    }
    {
        // An option the program does not know is refused before anything is touched.
        PtySession run(dir.path(), {.arguments = {"--reset"}});
        EXPECT_TRUE(exitedWith(run.waitForExit(), 2));
        EXPECT_TRUE(run.waitForText(1, 2, "usage: tasto [--init")) << run.output();
    }
    EXPECT_EQ(contentOf(file), std::string(fresh.begin(), fresh.end()));
}

}  // namespace
}  // namespace tasto::test
