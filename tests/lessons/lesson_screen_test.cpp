#include <gtest/gtest.h>

#include <array>
#include <string>

#include "drill/drill_session.h"
#include "support/utf8_text.h"

namespace tasto::test {
namespace {

Session atLesson(const std::string& lessonKey) {
    Session run = Session::fresh();
    run.keys("\r").keys(lessonKey);
    return run;
}

// The text at the cell, as long as `expected`.
std::string textAt(const Session& run, int column, int row, const std::string& expected) {
    return run.text(column, row, glyphCount(expected));
}

bool atLessonScreen(const Session& run, const std::string& lessonName) {
    std::string title = "► Lekcija " + lessonName;
    return textAt(run, 3, 3, title) == title && run.text(6, 13, 4) == "► 0.";
}

struct LessonListing {
    const char* key;
    std::array<const char*, 5> phrases;
};

// The letters as each lesson lists them, in code order: č (159) after every ASCII letter.
const LessonListing listings[] = {
    {"0", {"f j k", "f j k l", "d f j k", "a d j l", "a d f j k l"}},
    {"1", {"a k l s č", "a g h l č", "a d g i j", "g h i s č", "a d f g h i j k s"}},
    {"2", {"a d e f", "a j k u", "a d e f r", "a i j o u", "e f j o r u"}},
    {"3", {"a f r t", "a j u z", "h n r t z", "a j k m n", "a g m n t u z"}},
    {"4", {"a c f r t", "a f m n v", "c f r t v", "a b f v", "b c n v"}},
    {"5", {"f s w x", "a j q y", "j k l p č", "a l p q č", "f p q w x y"}},
};

TEST(LessonScreen, ListsEveryLessonsPhrasesInCodeOrder) {
    for (const LessonListing& lesson : listings) {
        Session run = atLesson(lesson.key);
        std::string name = std::string(lesson.key) + ".";
        EXPECT_TRUE(atLessonScreen(run, name)) << run.row(3);
        for (int phrase = 0; phrase < 5; ++phrase) {
            // Each letter is followed by a blank, the last one too, and nothing more.
            std::string line =
                "► " + std::to_string(phrase) + ". Fraza : " + lesson.phrases[phrase] + " ";
            EXPECT_EQ(run.text(6, 13 + phrase, glyphCount(line) + 1), line + " ")
                << "lesson " << name;
        }
    }
}

TEST(LessonScreen, DrawsTheExplanationAndTheCapsLockWarning) {
    Session run = atLesson("3");
    EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
    EXPECT_EQ(run.text(6, 25, 69),
              "< Odaberite opciju pritiskom na osvijetljeno slovo >  < ESC - izlaz >");
    EXPECT_EQ(run.text(3, 5, 70),
              "  Za postizanje najboljih rezultata pri učenju TASTOlografije, prođite");
    EXPECT_EQ(run.text(3, 9, 42), "  lekciji, prijeđite na slijedeću lekciju.");
    EXPECT_EQ(run.text(3, 11, 26), "  Fraze u ovoj lekciji su:");
    EXPECT_EQ(run.text(35, 22, 43), "        *** Caps Lock mora biti isključen !");
    EXPECT_EQ(run.text(43, 22, 3), "***");
    EXPECT_EQ(run.cursorColumn(), 80);
    EXPECT_EQ(run.cursorRow(), 25);
}

TEST(LessonScreen, HighlightsTheHotkeysAndTheLetters) {
    Session run = atLesson("0");
    EXPECT_EQ(run.cell(5, 3).foreground, 14);    // L of Lekcija
    EXPECT_EQ(run.cell(6, 3).foreground, 15);    // ekcija
    EXPECT_EQ(run.cell(8, 14).foreground, 14);   // the phrase's digit
    EXPECT_EQ(run.cell(9, 14).foreground, 15);   // ". Fraza : "
    EXPECT_EQ(run.cell(19, 14).foreground, 14);  // f
    EXPECT_EQ(run.cell(3, 5).foreground, 15);
    EXPECT_EQ(run.cell(43, 22).foreground, 15);
    EXPECT_EQ(run.cell(30, 10).background, 1);
}

TEST(LessonScreen, PhraseDrillShowsItsHeadingAndLetters) {
    struct Case {
        const char* keys;
        const char* heading;
        const char* letters;
    };
    const Case cases[] = {
        {"10", "< LEKCIJA 1. -  FRAZA 0. >", "a k l s č"},
        {"04", "< LEKCIJA 0. -  FRAZA 4. >", "a d f j k l"},
        {"53", "< LEKCIJA 5. -  FRAZA 3. >", "a l p q č"},
    };
    for (const Case& c : cases) {
        Session run = Session::fresh();
        run.keys("\r").keys(c.keys);
        std::string heading = c.heading;
        EXPECT_EQ(run.text(40 - static_cast<int>(heading.size()) / 2, 1,
                           static_cast<int>(heading.size())),
                  heading);
        // Each letter is followed by a blank, the last one too, and nothing more.
        std::string line = std::string("U ovoj frazi se bavite slovima: ") + c.letters + "  ";
        EXPECT_EQ(run.text(3, 3, glyphCount(line)), line) << c.keys;
        EXPECT_EQ(run.cell(3, 3).foreground, 15);
        EXPECT_EQ(run.cell(35, 3).foreground, 14);
        // The letters stay while the phrase is typed.
        run.keys(" ");
        EXPECT_EQ(run.text(3, 3, glyphCount(line)), line) << c.keys;
    }
}

TEST(LessonScreen, FirstPhraseDrillAfterStartUpDealsTheKnownGroups) {
    Session run = atLesson("0");
    run.keys("0").keys(" ");
    EXPECT_EQ(dealtGroups(run), "j k j, f j j, f k j, f j j, k j j, j j f, k f f, f j k, f f j");
}

// 5 to 9 redraw the lesson and start nothing: the generator has not moved, so the first
// drill is still the one start-up gives.
TEST(LessonScreen, DigitsFiveToNineStartNothing) {
    Session run = atLesson("0");
    for (const char* digit : {"5", "6", "7", "8", "9"}) {
        run.keys(digit);
        EXPECT_TRUE(atLessonScreen(run, "0.")) << digit;
        EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >") << digit;
    }
    run.keys("0").keys(" ");
    EXPECT_EQ(dealtGroups(run), "j k j, f j j, f k j, f j j, k j j, j j f, k f f, f j k, f f j");
}

TEST(LessonScreen, EscapeLeavesForTheMenu) {
    Session run = atLesson("2");
    run.keys("x\r").extendedKey(72);
    EXPECT_TRUE(atLessonScreen(run, "2."));
    run.keys("\x1b");
    EXPECT_TRUE(run.atMainMenu());
}

TEST(LessonScreen, LeavingThePhraseDrillComesBackToTheSameLesson) {
    Session run = atLesson("4");
    run.keys("2");
    ASSERT_EQ(run.text(3, 3, 32), "U ovoj frazi se bavite slovima: ");
    run.keys("\x1b");
    EXPECT_TRUE(atLessonScreen(run, "4."));
    EXPECT_EQ(textAt(run, 6, 15, "► 2. Fraza : c f r t v"), "► 2. Fraza : c f r t v");

    run.keys("3").keys(" ");
    typeDealt(run);
    ASSERT_EQ(run.text(3, 17, 19), "Broj grešaka:      ");
    EXPECT_NE(run.row(23).find("Da li želite nastaviti vježbati sa ovom frazom ? [D/N]"),
              std::string::npos);
    run.keys("n");
    EXPECT_TRUE(atLessonScreen(run, "4."));
    EXPECT_EQ(textAt(run, 6, 17, "► 4. Fraza : b c n v"), "► 4. Fraza : b c n v");
    EXPECT_EQ(run.text(2, 23, 77), std::string(77, ' '));
    run.keys("\x1b");
    EXPECT_TRUE(run.atMainMenu());
}

// Choosing a lesson again starts from the table, whatever was chosen in between.
TEST(LessonScreen, EveryChoiceCopiesTheLessonFromTheTable) {
    Session run = atLesson("1");
    run.keys("\x1b").keys("3").keys("\x1b");
    run.keys("1");
    EXPECT_EQ(textAt(run, 6, 13, "► 0. Fraza : a k l s č"), "► 0. Fraza : a k l s č");
    run.keys("\x1b").keys("3");
    EXPECT_EQ(textAt(run, 6, 13, "► 0. Fraza : a f r t"), "► 0. Fraza : a f r t");
}

}  // namespace
}  // namespace tasto::test
