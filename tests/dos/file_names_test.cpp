#include "dos/file_names.h"

#include <gtest/gtest.h>

namespace tasto {
namespace {

TEST(FileNames, MatchWhateverTheCaseOfTheirLetters) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    const Case cases[] = {
        {"TA001.TXT", "ta001.txt", true},
        {"Ta001.txt", "tA001.TXT", true},
        {"VJEŽBA.TXT", "vježba.txt", true},
        {"ČĆĐŠŽ", "čćđšž", true},
        {"ÄÖÜÉÁŐŰŁŃŘŤŮÝ", "äöüéáőűłńřťůý", true},
        {"ĹĽŹŻ", "ĺľźż", true},
        {"Ÿ", "ÿ", true},
        {"ta001.txt", "ta001.txf", false},
        {"ta001.txt", "ta001.txt ", false},
        {"ta001", "ta001.txt", false},
        {"×", "÷", false},
        {"ß", "SS", false},
        {"İ", "i", false},
        {"Ж", "ж", false},
        {"a\xFF", "A\xFF", true},
        {"\xFF", "ÿ", false},
        {"\xC4", "\xC5", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameNameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(sameNameIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace tasto
