#include <gtest/gtest.h>

#include "dos/character_classes.h"
#include "drill/random_draw.h"
#include "drill_session.h"
#include "screen/console.h"
#include "support/queued_devices.h"
#include "support/utf8_text.h"

namespace tasto::test {
namespace {

const std::vector<ToneStep> errorTones = {{250, 100}, {200, 100}, {150, 100}, {100, 100}};

// The lowercase drill dealt, its clock started; the session starts at `time`.
Session lowercaseDrill(TimeOfDay time = {10, 0, 0, 0}) {
    SessionSetup setup;
    setup.time = time;
    Session run = Session::fresh(setup);
    run.keys("\r").keys("s").keys(" ");
    return run;
}

std::vector<ToneStep> tonesPlayed(const Session& run) {
    std::vector<ToneStep> steps;
    for (const PlayedTone& tone : run.tones()) steps.push_back(tone.step);
    return steps;
}

// The rating's place on row 17 or 18, trailing blanks dropped.
std::string ratingAt(const Session& run, int row) {
    std::string text = run.text(40, row, 22);
    return text.erase(text.find_last_not_of(' ') + 1);
}

// A row inside the frame, trailing blanks dropped.
std::string inside(const Session& run, int row) {
    std::string text = run.text(2, row, 77);
    return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(CharacterDrill, StartScreenWaitsForSpaceAndEscapeReturnsUntouched) {
    Session run = Session::fresh();
    run.keys("\r").keys("s");
    EXPECT_EQ(run.text(31, 1, 19), "< Samo mala slova >");
    EXPECT_EQ(run.text(19, 25, 43), "< SPACE - početak vježbe >  < ESC - izlaz >");
    EXPECT_EQ(run.text(3, 5, 31), "Za početak pritisnite <SPACE> !");
    EXPECT_EQ(inside(run, 3), "");
    EXPECT_EQ(run.cell(31, 1).foreground, 14);
    EXPECT_EQ(run.cell(3, 5).foreground, 15);
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);

    run.keys("xd\r");
    EXPECT_EQ(inside(run, 8), "");
    run.keys("\x1b");
    EXPECT_EQ(run.text(14, 25, 52), "< Odaberite opciju pritiskom na osvijetljeno slovo >");
    run.keys("g");
    EXPECT_EQ(run.text(28, 19, 24), "Nema podataka o greškama");
}

TEST(CharacterDrill, DealScreenShowsTheLineAndWaitsInTheTypedLine) {
    Session run = lowercaseDrill();
    EXPECT_EQ(inside(run, 8),
              "   w e p   g d t   s g đ   n y x   z y č   m h x   č đ j   g w g   d d k");
    EXPECT_EQ(run.text(3, 5, 50), "Iza svaka 3 znaka stavite razmak :                ");
    EXPECT_EQ(run.cell(3, 5).foreground, 14);
    EXPECT_EQ(run.cell(5, 8).foreground, 15);
    EXPECT_EQ(run.text(33, 25, 15), "< ESC - izlaz >");
    EXPECT_EQ(run.text(19, 25, 14), "──────────────");  // the start footer is gone
    EXPECT_EQ(run.cursorColumn(), 5);
    EXPECT_EQ(run.cursorRow(), 14);

    run.keys("we");
    EXPECT_EQ(run.text(5, 14, 4), "w e ");
    EXPECT_EQ(run.cursorColumn(), 9);
    EXPECT_EQ(run.cursorRow(), 14);
}

// Nobody types while the program is stopped: the whole seconds stopped are left out of the
// duration, the rates and the live meter.
TEST(CharacterDrill, TimeStoppedByCtrlZCountsNeitherInTheDurationNorInTheRates) {
    Session run = lowercaseDrill();
    run.wait(3);
    typeDealt(run, 1, 10);
    run.stop(60.7).wait(1);
    typeDealt(run, 11, 11);
    EXPECT_EQ(run.text(3, 11, 5), "[180]") << "position 12 after 64.7 s, 60 of them stopped";
    run.wait(4);
    typeDealt(run, 12);
    EXPECT_EQ(run.text(3, 18, 25), "Trajanje vježbe:   8 sek ");
    EXPECT_EQ(run.text(3, 20, 23), "Tipki na minutu:   263 ");
}

TEST(CharacterDrill, TypedWithoutErrorsInEightSeconds) {
    Session run = lowercaseDrill();
    run.wait(8);
    typeDealt(run);
    EXPECT_EQ(inside(run, 14),
              "   w e p   g d t   s g đ   n y x   z y č   m h x   č đ j   g w g   d d k");
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      0");
    EXPECT_EQ(run.text(3, 18, 25), "Trajanje vježbe:   8 sek ");
    EXPECT_EQ(inside(run, 19), "");
    EXPECT_EQ(run.text(3, 20, 23), "Tipki na minutu:   263 ");
    EXPECT_EQ(run.text(3, 21, 23), "Riječi na minutu:   53 ");
    EXPECT_EQ(run.cell(22, 20).foreground, 15);
    EXPECT_EQ(ratingAt(run, 18), "Odličan rezultat !");
    EXPECT_TRUE(run.cell(40, 18).blink);
    EXPECT_EQ(run.cell(40, 18).foreground, 14);
    EXPECT_EQ(ratingAt(run, 17), "");
    EXPECT_EQ(run.text(21, 23, 39), "Da li želite nastaviti vježbati ? [D/N]");
    EXPECT_FALSE(run.cell(21, 23).blink);
    EXPECT_EQ(run.row(25), singleFrameBottom());
    EXPECT_TRUE(run.tones().empty());

    run.keys("x\r ");
    EXPECT_EQ(run.text(21, 23, 39), "Da li želite nastaviti vježbati ? [D/N]");
    run.keys("n");
    EXPECT_EQ(run.text(14, 25, 52), "< Odaberite opciju pritiskom na osvijetljeno slovo >");
}

TEST(CharacterDrill, DurationRatings) {
    struct Case {
        int seconds;
        const char* rating;
    };
    const Case cases[] = {{9, "Odličan rezultat !"},     {10, "Vrlo dobar rezultat !"},
                          {13, "Vrlo dobar rezultat !"}, {14, "Dobar rezultat !"},
                          {20, "Dobar rezultat !"},      {21, "Loš rezultat !"}};
    for (const Case& c : cases) {
        Session run = lowercaseDrill();
        run.wait(c.seconds + 0.99);
        typeDealt(run);
        std::string duration = std::to_string(c.seconds) + " sek ";
        EXPECT_EQ(run.text(22, 18, static_cast<int>(duration.size())), duration) << c.seconds;
        EXPECT_EQ(ratingAt(run, 18), c.rating) << c.seconds;
        EXPECT_EQ(ratingAt(run, 17), "") << c.seconds;
    }
}

TEST(CharacterDrill, OneErrorStillGetsADurationRating) {
    Session run = lowercaseDrill();
    run.wait(8);
    run.keys("q");
    EXPECT_EQ(tonesPlayed(run), errorTones);
    EXPECT_EQ(run.text(5, 14, 2), "  ");  // the wrong key is not echoed
    EXPECT_EQ(run.cursorColumn(), 5);
    typeDealt(run);
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      1");
    EXPECT_EQ(run.text(3, 18, 24), "Trajanje vježbe:   8 sek");  // 8.4 s with the signal
    EXPECT_EQ(ratingAt(run, 18), "Odličan rezultat !");
    EXPECT_EQ(ratingAt(run, 17), "");
}

TEST(CharacterDrill, TwoErrorsRateTooManyOnRow17) {
    Session run = lowercaseDrill();
    run.wait(5);
    typeDealt(run, 1, 10).keys("1");
    typeDealt(run, 11, 20).keys("\t");
    typeDealt(run, 21, 35);
    EXPECT_EQ(run.tones().size(), 2 * errorTones.size());
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      2");
    EXPECT_EQ(run.text(40, 17, 18), "Previše grešaka ! ");
    EXPECT_TRUE(run.cell(40, 17).blink);
    EXPECT_EQ(ratingAt(run, 18), "");
}

// Past what 16 bits hold the count stops at the largest, instead of wrapping round to a
// negative count with the best rating.
TEST(CharacterDrill, ErrorsBeyondWhatTheCountHoldsStayTooMany) {
    Session run = Session::fresh();
    run.keys("\r").keys("z").keys("s").keys(" ");
    run.keys(std::string(100'001, '1'));
    typeDealt(run);
    EXPECT_EQ(run.text(3, 17, 24), "Broj grešaka:      32767");
    EXPECT_EQ(ratingAt(run, 17), "Previše grešaka !");
    EXPECT_EQ(ratingAt(run, 18), "");
}

TEST(CharacterDrill, EscapeAsTheFirstKeyCountsAsAnErrorAndEndsTheTyping) {
    Session run = lowercaseDrill();
    run.keys("\x1b");
    EXPECT_EQ(tonesPlayed(run), errorTones);
    EXPECT_EQ(inside(run, 14), "");
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      1");
    EXPECT_EQ(run.text(3, 18, 24), "Trajanje vježbe:   1 sek");
    EXPECT_EQ(run.text(3, 20, 23), "Tipki na minutu:   2100");
    EXPECT_EQ(run.text(3, 21, 22), "Riječi na minutu:  420");
    EXPECT_EQ(ratingAt(run, 18), "Odličan rezultat !");
    run.keys("N").keys("g");
    EXPECT_EQ(run.text(20, 6, 3), "w 1");  // charged to the expected w
    EXPECT_EQ(run.text(6, 6, 3), "a 0");
}

TEST(CharacterDrill, EveryCodeIsAKey) {
    // The first deal of "Velika i mala slova" that holds a D, found by dealing anew.
    Session run = Session::fresh();
    run.keys("\r").keys("v").keys(" ");
    int position = 0;
    for (int deal = 0; deal < 20 && position == 0; ++deal) {
        for (int p = 1; p <= drillPositions && position == 0; ++p)
            if (expectedAt(run, p) == "D") position = p;
        if (position == 0) run.keys("\x1b").keys("d").keys(" ");
    }
    ASSERT_NE(position, 0);
    typeDealt(run, 1, position - 1);
    // F10 gives 0, a wrong key, and then 68, the code of D.
    run.extendedKey(68);
    EXPECT_EQ(run.text(drillColumn(position), 14, 1), "D");
    EXPECT_EQ(run.cursorColumn(), drillColumn(position + 1));
    EXPECT_EQ(run.tones().size() % errorTones.size(), 0u);
    typeDealt(run, position + 1, drillPositions);
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      1");
}

// The terminal hears of each character due while the line is typed, wrong keys and all,
// and of typing's end when the results ask to go on.
TEST(CharacterDrill, TheTerminalIsToldEachCharacterDueAndTheEndOfTyping) {
    Session run = Session::fresh();
    run.keys("\r").keys("s");
    EXPECT_FALSE(run.keyUses().back().typing);  // the menu, as at the start
    run.keys(" ");
    auto dueNow = [&run] {
        const KeyUse& use = run.keyUses().back();
        EXPECT_TRUE(use.typing);
        return use.due ? cp852ToUtf8(std::string(1, static_cast<char>(*use.due))) : "none";
    };
    for (int position = 1; position <= drillPositions; ++position) {
        EXPECT_EQ(dueNow(), expectedAt(run, position)) << position;
        if (position == 5) {
            run.keys("1");
            EXPECT_EQ(dueNow(), expectedAt(run, position));
        }
        typeDealt(run, position, position);
    }
    EXPECT_FALSE(run.keyUses().back().typing);
    EXPECT_FALSE(run.keyUses().back().due);
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      1");
}

TEST(CharacterDrill, DStartsAFreshExerciseWhereTheGeneratorLeftOff) {
    std::string secondDeal;
    {
        // The generator of a run of its own, from the same start.
        QueuedDevices devices;
        ConsoleBinding console(devices.devices());
        for (int i = 0; i < 27; ++i) drawFromCharSet(lowercaseClass);
        for (int i = 0; i < 27; ++i) {
            if (i > 0) secondDeal += i % 3 == 0 ? "   " : " ";
            secondDeal += static_cast<char>(drawFromCharSet(lowercaseClass));
        }
    }

    Session run = lowercaseDrill();
    run.keys("1");
    typeDealt(run).keys("d");
    EXPECT_EQ(run.text(3, 5, 31), "Za početak pritisnite <SPACE> !");
    EXPECT_EQ(inside(run, 8), "");
    EXPECT_EQ(inside(run, 17), "");
    run.wait(3).keys(" ");
    EXPECT_EQ(run.screen().cell(5, 8).code, static_cast<uint8_t>(secondDeal[0]));
    for (std::size_t i = 0; i < secondDeal.size(); ++i)
        EXPECT_EQ(run.screen().cell(5 + static_cast<int>(i), 8).code,
                  static_cast<uint8_t>(secondDeal[i]))
            << i;
    run.wait(20);
    typeDealt(run);
    EXPECT_EQ(run.text(3, 17, 20), "Broj grešaka:      0");
    EXPECT_EQ(run.text(3, 18, 25), "Trajanje vježbe:   20 sek");
}

TEST(CharacterDrill, RunningOverMidnightKeepsAPositiveDuration) {
    Session run = lowercaseDrill({23, 59, 58, 0});
    run.wait(8);
    typeDealt(run, 1, 34);
    EXPECT_EQ(run.text(3, 11, 5), "[263]");  // position 35 after 8 s, in the live meter too
    typeDealt(run, 35, 35);
    EXPECT_EQ(run.text(3, 18, 24), "Trajanje vježbe:   8 sek");
    EXPECT_EQ(run.text(3, 20, 22), "Tipki na minutu:   263");
    EXPECT_EQ(run.text(3, 21, 22), "Riječi na minutu:   53");
    EXPECT_EQ(ratingAt(run, 18), "Odličan rezultat !");
}

}  // namespace
}  // namespace tasto::test
