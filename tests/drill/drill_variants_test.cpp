#include <gtest/gtest.h>

#include "drill/character_drill.h"
#include "drill/random_draw.h"
#include "exercise/error_tally.h"
#include "screen/screenkit.h"
#include "support/queued_devices.h"
#include "support/utf8_text.h"

namespace tasto {
namespace {

using test::glyphCount;

// Each variant's start screen, and its question after an exercise cut short by Escape.
class DrillVariants : public ::testing::Test {
protected:
    std::string text(int column, int row, int length) {
        std::string codes;
        for (int c = column; c < column + length; ++c)
            codes += static_cast<char>(consoleScreen().cell(c, row).code);
        return cp852ToUtf8(codes);
    }
    // The start screen as the drill leaves it for its first key read, then one exercise
    // cut short and N.
    void run(const DrillSetup& setup) {
        devices.keys = {' ', key::escape, 'x', 'n'};
        runCharacterDrill(setup);
    }

    test::QueuedDevices devices;
    ConsoleBinding console{devices.devices()};
};

TEST_F(DrillVariants, LessonPhraseListsItsLettersOnRow3) {
    run(lessonPhraseDrill(CharSet::of("kfj"_cp), "0."_cp, "3."_cp));
    EXPECT_EQ(text(27, 1, 26), "< LEKCIJA 0. -  FRAZA 3. >");
    EXPECT_EQ(text(3, 3, 38), "U ovoj frazi se bavite slovima: f j k ");
    EXPECT_EQ(consoleScreen().cell(3, 3).foreground(), 15);
    EXPECT_EQ(consoleScreen().cell(35, 3).foreground(), 14);
    EXPECT_EQ(text(3, 5, 50), "Iza svaka 3 znaka stavite razmak :                ");
    EXPECT_EQ(text(5, 8, 11), "j k j   f j");
    EXPECT_EQ(text(13, 23, 54), "Da li želite nastaviti vježbati sa ovom frazom ? [D/N]");
    EXPECT_EQ(runState().errorTally.count('j'), 1);
    EXPECT_TRUE(devices.keys.empty());
}

TEST_F(DrillVariants, OwnLettersAndGeneralShowNothingOnRow3) {
    struct Case {
        DrillSetup setup;
        int headingColumn;
        const char* heading;
        int questionColumn;
        const char* question;
    };
    const Case cases[] = {
        {ownLettersDrill(CharSet::of("ab"_cp)), 31, "< Odabrana slova >", 13,
         "Da li želite nastaviti vježbati sa ovim slovima ? [D/N]"},
        {generalDrill(CharSet::of("ab"_cp), "Vježbanje na greškama"_cp), 28,
         "< Vježbanje na greškama >", 21, "Da li želite nastaviti vježbati ? [D/N]"},
    };
    for (const Case& c : cases) {
        run(c.setup);
        EXPECT_EQ(text(c.headingColumn, 1, glyphCount(c.heading)), c.heading);
        EXPECT_EQ(text(2, 3, 77), std::string(77, ' ')) << c.heading;
        EXPECT_EQ(text(c.questionColumn, 23, glyphCount(c.question)), c.question);
    }
}

}  // namespace
}  // namespace tasto
