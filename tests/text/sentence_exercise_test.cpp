#include <gtest/gtest.h>

#include "exercise/error_tally.h"
#include "support/utf8_text.h"
#include "text_session.h"

namespace tasto::test {
namespace {

// The start screen of a text of practiceFile(lines) named "tekst.txt".
Session startScreen(int lines, TimeOfDay time = {10, 0, 0, 0}) {
    return typeTextName(
        "tekst.txt",
        [=](const std::filesystem::path& dir) {
            writeFile(dir / "tekst.txt", practiceFile(lines));
        },
        time);
}

Session exercise(int lines, TimeOfDay time = {10, 0, 0, 0}) {
    Session run = startScreen(lines, time);
    run.keys(" ");
    return run;
}

// The rating's place on row 17 or 18, trailing blanks dropped.
std::string ratingAt(const Session& run, int row) {
    return trimmed(run.text(40, row, 22));
}

struct Results {
    std::string errors, duration, keysPerMinute, wordsPerMinute;
};

// Columns 3 to 39 of a results row, left of the rating.
std::string resultRow(const Session& run, int row) {
    return trimmed(run.text(3, row, 37));
}

Results resultsOf(const Session& run) {
    return {resultRow(run, 17), resultRow(run, 18), resultRow(run, 20), resultRow(run, 21)};
}

// The display window's three text rows and the typing line, within columns 10 to 68.
std::string displayRow(const Session& run, int row) {
    return run.text(10, row, 59);
}

const std::string blankLine(59, ' ');

TEST(SentenceExercise, StartScreenShowsTheHeaderAndEscapeLeavesTheTallyAlone) {
    Session run = startScreen(3);
    EXPECT_EQ(run.text(24, 1, 32), "< Vježba na tekstu tekst.txt >  ");
    EXPECT_EQ(run.cell(24, 1).foreground, 14);
    EXPECT_EQ(run.text(19, 25, 43), "< Space - početak vježbe >  < ESC - izlaz >");
    EXPECT_EQ(run.text(3, 3, 38), "  Pritisnite space za početak vježbe !");
    EXPECT_EQ(run.cell(5, 3).foreground, 15);
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);

    run.keys("xd\r").extendedKey(72);
    EXPECT_EQ(run.text(3, 3, 38), "  Pritisnite space za početak vježbe !");
    run.keys("\x1b");
    EXPECT_EQ(run.text(18, 3, 8), "< Uvod >");
    EXPECT_TRUE(run.state().errorTally.noErrorData);
}

TEST(SentenceExercise, ExerciseScreenShowsTheFirstLineOnRowNineAndWaitsUnderIt) {
    Session run = exercise(5);
    EXPECT_EQ(run.text(3, 3, 40), "  Prepišite doslovno slijedeće rečenice:");
    EXPECT_EQ(run.cell(5, 3).foreground, 14);
    EXPECT_EQ(run.text(55, 3, 12), "Rečenica 1/5");
    EXPECT_EQ(run.cell(55, 3).foreground, 15);
    EXPECT_EQ(run.text(33, 25, 15), "< ESC - izlaz >");
    EXPECT_EQ(displayRow(run, 7), blankLine);
    EXPECT_EQ(displayRow(run, 8), blankLine);
    EXPECT_EQ(displayRow(run, 9), practiceLine(1));
    EXPECT_EQ(run.text(10, 10, 1), "▲");
    EXPECT_EQ(run.text(10, 11, 1), "│");
    EXPECT_EQ(run.text(10, 14, 1), "▼");
    EXPECT_EQ(run.text(3, 12, 5), "[  0]");
    EXPECT_EQ(run.cursorColumn(), 10);
    EXPECT_EQ(run.cursorRow(), 15);
}

TEST(SentenceExercise, DisplayWindowScrollsTheEarlierLinesUp) {
    Session run = exercise(5);
    run.keys(practiceLine(1));
    EXPECT_EQ(run.text(55, 3, 12), "Rečenica 2/5");
    EXPECT_EQ(displayRow(run, 7), blankLine);
    EXPECT_EQ(displayRow(run, 8), practiceLine(1));
    EXPECT_EQ(displayRow(run, 9), practiceLine(2));
    EXPECT_EQ(run.text(10, 10, 59), "▲" + std::string(58, ' '));
    // The finished line has scrolled out of the typing window at once.
    EXPECT_EQ(displayRow(run, 15), blankLine);
    EXPECT_EQ(run.text(68, 11, 1), " ");

    run.keys(practiceLine(2)).keys(practiceLine(3));
    EXPECT_EQ(run.text(55, 3, 12), "Rečenica 4/5");
    EXPECT_EQ(displayRow(run, 7), practiceLine(2));
    EXPECT_EQ(displayRow(run, 8), practiceLine(3));
    EXPECT_EQ(displayRow(run, 9), practiceLine(4));
    EXPECT_EQ(displayRow(run, 10), "▲" + std::string(58, ' '));

    run.keys(practiceLine(4).substr(0, 5));
    EXPECT_EQ(displayRow(run, 15), practiceLine(4).substr(0, 5) + std::string(54, ' '));
    EXPECT_EQ(run.text(15, 10, 1), "▲");
    EXPECT_EQ(run.cursorColumn(), 15);
}

TEST(SentenceExercise, LiveRateCountsEveryEarlierLineAsFiftyNineKeys) {
    Session run = exercise(3);
    run.keys(practiceLine(1).substr(0, 58)).wait(59).keys(practiceLine(1).substr(58));
    // Line 2, position 1: key number 60 after 59 seconds.
    EXPECT_EQ(run.text(3, 12, 5), "[ 61]");
    run.wait(1).keys(practiceLine(2).substr(0, 1));
    EXPECT_EQ(run.text(3, 12, 5), "[ 61]");
}

TEST(SentenceExercise, TwoLinesInThirtySecondsRateVeryGood) {
    Session run = exercise(2);
    std::string text = practiceLine(1) + practiceLine(2);
    run.keys(text.substr(0, 117)).wait(30).keys(text.substr(117));
    Results results = resultsOf(run);
    EXPECT_EQ(results.errors, "Broj grešaka:      0");
    EXPECT_EQ(results.duration, "Trajanje vježbe:   30 sek");
    EXPECT_EQ(results.keysPerMinute, "Tipki na minutu:   238");
    EXPECT_EQ(results.wordsPerMinute, "Riječi na minutu:   48");
    EXPECT_EQ(ratingAt(run, 18), "Vrlo dobar rezultat !");
    EXPECT_TRUE(run.cell(40, 18).blink);
    EXPECT_EQ(run.cell(40, 18).foreground, 14);
    EXPECT_EQ(run.text(13, 23, 54), "Da li želite nastaviti vježbati sa ovom frazom ? [D/N]");
    EXPECT_EQ(run.text(31, 25, 18), repeated("─", 18));
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);
}

TEST(SentenceExercise, PassOverMidnightGetsTheDayBack) {
    Session run = exercise(2, {23, 59, 50, 0});
    std::string text = practiceLine(1) + practiceLine(2);
    run.keys(text.substr(0, 117)).wait(30).keys(text.substr(117));
    Results results = resultsOf(run);
    EXPECT_EQ(results.duration, "Trajanje vježbe:   30 sek");
    EXPECT_EQ(results.keysPerMinute, "Tipki na minutu:   238");
    EXPECT_EQ(ratingAt(run, 18), "Vrlo dobar rezultat !");
}

TEST(SentenceExercise, LiveRateOverMidnightStaysPositive) {
    Session run = exercise(2, {23, 59, 59, 0});
    run.keys(practiceLine(1).substr(0, 58)).wait(59).keys(practiceLine(1).substr(58));
    EXPECT_EQ(run.text(3, 12, 5), "[ 61]");
}

TEST(SentenceExercise, EscapeAsTheFirstKeyIsOneErrorOverTwoKeys) {
    Session run = typeTextName("razmak.txt", [](const std::filesystem::path& dir) {
        writeFile(dir / "razmak.txt", " " + memberRun(58) + "\n");
    });
    run.keys(" ").keys("\x1b");
    Results results = resultsOf(run);
    EXPECT_EQ(results.errors, "Broj grešaka:      1");
    EXPECT_EQ(results.duration, "Trajanje vježbe:   1 sek");
    EXPECT_EQ(results.keysPerMinute, "Tipki na minutu:   120");
    EXPECT_EQ(results.wordsPerMinute, "Riječi na minutu:   24");
    EXPECT_EQ(ratingAt(run, 18), "Dobar rezultat !");
    EXPECT_EQ(run.state().errorTally.count(' '), 1);
    EXPECT_FALSE(run.state().errorTally.noErrorData);
    ASSERT_EQ(run.tones().size(), 4u);
    EXPECT_EQ(run.tones()[0].step, (ToneStep{250, 100}));
}

TEST(SentenceExercise, EscapeAtPositionNineteenAfterFiveSeconds) {
    Session run = exercise(3);
    run.keys(practiceLine(1).substr(0, 18)).wait(5).keys("\x1b");
    Results results = resultsOf(run);
    EXPECT_EQ(results.errors, "Broj grešaka:      1");
    EXPECT_EQ(results.duration, "Trajanje vježbe:   5 sek");
    EXPECT_EQ(results.keysPerMinute, "Tipki na minutu:   240");
    EXPECT_EQ(results.wordsPerMinute, "Riječi na minutu:   48");
    EXPECT_EQ(ratingAt(run, 18), "Vrlo dobar rezultat !");
    EXPECT_EQ(run.state().errorTally.count(static_cast<uint8_t>(practiceLine(1)[18])), 1);
    // The typed part stays; the text stops at line 1.
    EXPECT_EQ(displayRow(run, 15), practiceLine(1).substr(0, 18) + std::string(41, ' '));
    EXPECT_EQ(run.text(55, 3, 12), "Rečenica 1/3");
}

TEST(SentenceExercise, RatingGoesByTheSecondsThatTenKeysTook) {
    struct Case {
        int seconds;
        std::string rating;
    };
    // Escape at position 9 makes ten keys, so the seconds are the rating value.
    for (const Case& c : {Case{2, "Odličan rezultat !"}, Case{3, "Vrlo dobar rezultat !"},
                          Case{4, "Vrlo dobar rezultat !"}, Case{5, "Dobar rezultat !"},
                          Case{6, "Dobar rezultat !"}, Case{7, "Loš rezultat !"}}) {
        SCOPED_TRACE(c.seconds);
        Session run = exercise(2);
        run.keys(practiceLine(1).substr(0, 8)).wait(c.seconds).keys("\x1b");
        EXPECT_EQ(resultRow(run, 18), "Trajanje vježbe:   " + std::to_string(c.seconds) + " sek");
        EXPECT_EQ(ratingAt(run, 18), c.rating);
    }
}

TEST(SentenceExercise, MoreThanTenErrorsRateTooManyErrors) {
    struct Case {
        int wrongKeys;
        std::string row17, row18;
    };
    for (const Case& c :
         {Case{9, "", "Vrlo dobar rezultat !"}, Case{10, "Previše grešaka !", ""}}) {
        SCOPED_TRACE(c.wrongKeys);
        Session run = exercise(2);
        // Wrong keys, each charged to the first character; Escape is one more error.
        run.keys(std::string(static_cast<std::size_t>(c.wrongKeys), '!'))
            .keys(practiceLine(1).substr(0, 10))
            .keys("\x1b");
        EXPECT_EQ(resultRow(run, 17), "Broj grešaka:      " + std::to_string(c.wrongKeys + 1));
        EXPECT_EQ(ratingAt(run, 17), c.row17);
        EXPECT_EQ(ratingAt(run, 18), c.row18);
        EXPECT_EQ(run.state().errorTally.count(static_cast<uint8_t>(practiceLine(1)[0])),
                  c.wrongKeys);
        EXPECT_EQ(run.state().errorTally.count(static_cast<uint8_t>(practiceLine(1)[10])), 1);
    }
}

TEST(SentenceExercise, WrongKeysStayOnTheirPositionAndExtendedKeysAreTwoWrongKeys) {
    Session run = exercise(2);
    run.keys(practiceLine(1).substr(0, 3)).extendedKey(77);
    EXPECT_EQ(displayRow(run, 15).substr(0, 4), practiceLine(1).substr(0, 3) + " ");
    EXPECT_EQ(run.text(13, 10, 1), "▲");
    EXPECT_EQ(run.tones().size(), 8u);
    run.keys(practiceLine(1).substr(3, 1));
    EXPECT_EQ(displayRow(run, 15).substr(0, 4), practiceLine(1).substr(0, 4));
}

TEST(SentenceExercise, WholeTextOfTwoHundredNinetyNineLinesInAnHour) {
    Session run = typeTextName("puna.txt", [](const std::filesystem::path& dir) {
        writeFile(dir / "puna.txt", memberRun(17'700));
    });
    run.keys(" ");
    EXPECT_EQ(run.text(55, 3, 14), "Rečenica 1/299");
    std::string text = memberRun(299 * 59);
    run.keys(text.substr(0, text.size() - 1)).wait(3600).keys(text.substr(text.size() - 1));
    EXPECT_EQ(run.text(55, 3, 16), "Rečenica 299/299");
    Results results = resultsOf(run);
    EXPECT_EQ(results.errors, "Broj grešaka:      0");
    EXPECT_EQ(results.duration, "Trajanje vježbe:   3600 sek");
    EXPECT_EQ(results.keysPerMinute, "Tipki na minutu:   294");
    EXPECT_EQ(results.wordsPerMinute, "Riječi na minutu:   59");
    EXPECT_EQ(ratingAt(run, 18), "Odličan rezultat !");
}

TEST(SentenceExercise, AnsweringDStartsAgainFromTheFirstLine) {
    Session run = exercise(3);
    run.keys(practiceLine(1)).keys("!!\x1b");
    EXPECT_EQ(resultRow(run, 17), "Broj grešaka:      3");
    run.keys("x\r").extendedKey(72);
    EXPECT_EQ(run.text(13, 23, 54), "Da li želite nastaviti vježbati sa ovom frazom ? [D/N]");
    run.keys("d");
    EXPECT_EQ(run.text(3, 3, 38), "  Pritisnite space za početak vježbe !");
    run.keys(" ");
    EXPECT_EQ(run.text(55, 3, 12), "Rečenica 1/3");
    EXPECT_EQ(displayRow(run, 8), blankLine);
    EXPECT_EQ(displayRow(run, 9), practiceLine(1));
    run.keys(practiceLine(1).substr(0, 4)).keys("\x1b");
    EXPECT_EQ(resultRow(run, 17), "Broj grešaka:      1");
    run.keys("N");
    EXPECT_EQ(run.text(18, 3, 8), "< Uvod >");
}

}  // namespace
}  // namespace tasto::test
