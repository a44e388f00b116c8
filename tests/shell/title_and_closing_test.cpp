#include <gtest/gtest.h>

#include "support/session.h"

namespace tasto::test {
namespace {

TEST(TitleScreen, ShowsTheBlinkingLogoAndItsTexts) {
    Session run = Session::fresh();
    EXPECT_EQ(run.text(1, 1, 1), "╔");
    EXPECT_EQ(run.text(33, 1, 15), "< verzija 1.0 >");
    EXPECT_EQ(run.text(10, 15, 61),
              "Ako želite naučiti tipkati sa svih 10 prstiju, \"na slijepo\", ");
    EXPECT_EQ(run.text(15, 16, 51), "uz zavidnu brzinu i točnost, probajte ovaj program.");
    EXPECT_EQ(run.text(21, 25, 38), "< Enter - nastavak >   < ESC - izlaz >");

    // Top-left of the T: a blinking block in the accent colour; its shadow a blinking shade
    // in the text colour; the lines below the logo do not blink.
    CellView block = run.cell(5, 3);
    EXPECT_EQ(block.glyph, "█");
    EXPECT_EQ(block.foreground, 14);
    EXPECT_TRUE(block.blink);
    CellView shade = run.cell(15, 4);
    EXPECT_EQ(shade.glyph, "░");
    EXPECT_EQ(shade.foreground, 15);
    EXPECT_TRUE(shade.blink);
    EXPECT_FALSE(run.cell(10, 15).blink);
    EXPECT_FALSE(run.cell(21, 25).blink);
    EXPECT_EQ(run.cell(10, 15).background, 1);
    int blocks = 0;
    for (int row = 3; row <= 12; ++row)
        for (int column = 5; column <= 74; ++column) blocks += run.cell(column, row).glyph == "█";
    EXPECT_GT(blocks, 200);
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);
}

TEST(TitleScreen, IgnoresEveryKeyButEnterAndEscape) {
    Session run = Session::fresh();
    int before = run.changedFrames();
    run.keys("a \t").extendedKey(68);
    EXPECT_EQ(run.changedFrames(), before);
    run.keys("\r");
    EXPECT_EQ(run.text(17, 12, 10), "< Vježbe >");
}

TEST(ClosingScreen, EscapeOnTheTitleThanksPlaysTheFarewellAndEnds) {
    Session run = Session::fresh();
    run.keys("\x1b");
    EXPECT_NE(run.text(17, 12, 10), "< Vježbe >");
    EXPECT_EQ(run.text(18, 7, 45), "Hvala Vam što ste koristili program \"TASTO\" !");
    EXPECT_EQ(run.text(9, 10, 62),
              "Pokažite ovaj program i svojim prijateljima i prijateljicama !");
    EXPECT_EQ(run.text(10, 12, 60), "Molim Vas da mi šaljete svoje prijedloge za buduće verzije !");
    EXPECT_EQ(run.text(21, 25, 38), "< Pritisnite bilo koju tipku za izlaz>");
    EXPECT_EQ(run.text(1, 1, 1), "┌");
    ASSERT_EQ(run.tones().size(), 9u);
    for (unsigned i = 1; i <= 9; ++i) {
        EXPECT_EQ(run.tones()[i - 1].step.hz, 500 * i);
        EXPECT_EQ(run.tones()[i - 1].step.ms, 200 - 20 * i);
    }
    EXPECT_FALSE(run.ended());
    run.keys("x");
    ASSERT_TRUE(run.ended());
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.row(7), "");
    CellView blank = run.cell(40, 12);
    EXPECT_EQ(blank.foreground, 7);
    EXPECT_EQ(blank.background, 0);
}

TEST(ClosingScreen, KeysTypedDuringTheFarewellEndItAtOnceAndSoundOffIsSilent) {
    Session run = Session::fresh();
    run.keys("\rz");
    long before = run.elapsedMs();
    // Both keys are queued before the menu reads the first: the second lands during the
    // signal and ends the wait at once.
    run.keys("ix");
    EXPECT_TRUE(run.ended());
    EXPECT_TRUE(run.tones().empty());
    EXPECT_EQ(run.elapsedMs(), before);

    Session loud = Session::fresh();
    loud.keys("\rix");
    EXPECT_TRUE(loud.ended());
    EXPECT_EQ(loud.elapsedMs(), 900);
}

}  // namespace
}  // namespace tasto::test
