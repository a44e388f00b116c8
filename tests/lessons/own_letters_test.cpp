#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/char_set.h"
#include "dos/cp852.h"
#include "drill/drill_session.h"

namespace tasto::test {
namespace {

Session atOwnLetters() {
    Session run = Session::fresh();
    run.keys("\r").keys("o");
    return run;
}

CharSet setOf(std::string_view utf8) {
    CharSet set;
    while (!utf8.empty()) {
        auto decoded = decodeUtf8(utf8);
        set.add(*unicodeToCp852(decoded->value));
        utf8.remove_prefix(decoded->length);
    }
    return set;
}

// The first deal of a run over `letters`, worked out from the generator's rule: the seed
// starts at 0, each step takes its upper half modulo 225 as a code from 30, and a code
// outside the set is drawn again.
std::string firstDealOver(const CharSet& letters) {
    uint32_t seed = 0;
    std::string groups;
    for (int group = 0; group < 9; ++group) {
        if (group > 0) groups += ", ";
        for (int i = 0; i < 3; ++i) {
            uint8_t code;
            do {
                seed = seed * 134775813u + 1u;
                code = static_cast<uint8_t>((seed >> 16) % 225 + 30);
            } while (!letters.contains(code));
            if (i > 0) groups += " ";
            groups += cp852ToUtf8(std::string(1, static_cast<char>(code)));
        }
    }
    return groups;
}

TEST(OwnLetters, AsksForTheLettersOnItsOwnScreen) {
    Session run = atOwnLetters();
    EXPECT_EQ(run.text(29, 1, 23), "< TASTO - verzija 1.0 >");
    EXPECT_EQ(run.text(3, 3, 16), "► Odabrana slova");
    EXPECT_EQ(run.cell(5, 3).foreground, 14);
    EXPECT_EQ(run.text(11, 5, 58), " Unesite slova koja želite vježbati (ne koristite razmak):");
    EXPECT_EQ(run.cell(12, 5).foreground, 14);
    EXPECT_EQ(run.text(29, 25, 22), "< Enter - kraj unosa >");
    EXPECT_EQ(run.cursorColumn(), 20);
    EXPECT_EQ(run.cursorRow(), 7);
    run.keys("ab");
    EXPECT_EQ(run.text(20, 7, 3), "ab ");
    EXPECT_EQ(run.cell(20, 7).foreground, 15);
}

TEST(OwnLetters, KeepsOnlyTheCharactersOfTheClasses) {
    struct Case {
        const char* typed;
        // The characters chosen; none means straight back to the menu.
        const char* chosen;
    };
    const Case cases[] = {
        {"", ""},
        {"    ", ""},
        {"^~", ""},
        {"`^ ~", ""},
        {"éäü", ""},
        {"asdf jklč", "adfjklsč"},
        {"aaa", "a"},
        {"§!?", "§!?"},
        {"A", "A"},
        // č typed as a UTF-8 letter arrives as its CP852 code 159, é (130) lies in no class.
        {"čé", "č"},
        {"ü7Ž^x", "7Žx"},
    };
    for (const Case& c : cases) {
        Session run = atOwnLetters();
        run.keys(c.typed).keys("\r");
        if (std::string_view(c.chosen).empty()) {
            EXPECT_TRUE(run.atMainMenu()) << "typed \"" << c.typed << "\"";
            continue;
        }
        ASSERT_EQ(run.text(31, 1, 18), "< Odabrana slova >") << "typed \"" << c.typed << "\"";
        EXPECT_EQ(run.text(3, 3, 20), std::string(20, ' '));
        run.keys(" ");
        EXPECT_EQ(dealtGroups(run), firstDealOver(setOf(c.chosen)))
            << "typed \"" << c.typed << "\"";
    }
}

TEST(OwnLetters, OneLetterRepeatedIsDealtTwentySevenTimes) {
    Session run = atOwnLetters();
    run.keys("aaa\r").keys(" ");
    EXPECT_EQ(dealtGroups(run), "a a a, a a a, a a a, a a a, a a a, a a a, a a a, a a a, a a a");
}

TEST(OwnLetters, AfterTheDrillTheMenuComesBackWithoutAskingAgain) {
    Session run = atOwnLetters();
    run.keys("fj\r").keys(" ");
    typeDealt(run);
    EXPECT_EQ(run.text(13, 23, 55), "Da li želite nastaviti vježbati sa ovim slovima ? [D/N]");
    run.keys("n");
    EXPECT_TRUE(run.atMainMenu());

    run.keys("o").keys("k\r").keys("\x1b");
    EXPECT_TRUE(run.atMainMenu());
}

TEST(OwnLetters, AnotherRoundKeepsTheChosenLetters) {
    Session run = atOwnLetters();
    run.keys("dk\r").keys(" ");
    typeDealt(run);
    run.keys("d").keys(" ");
    for (int position = 1; position <= drillPositions; ++position) {
        std::string expected = expectedAt(run, position);
        if (position % 4 == 0) {
            EXPECT_EQ(expected, " ");
        } else {
            EXPECT_TRUE(expected == "d" || expected == "k") << position << ": " << expected;
        }
    }
}

}  // namespace
}  // namespace tasto::test
