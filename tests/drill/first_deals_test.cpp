#include <gtest/gtest.h>

#include <string>

#include "dos/character_classes.h"
#include "dos/cp852.h"
#include "drill_session.h"

namespace tasto::test {
namespace {

struct FirstDeal {
    const char* menuKey;
    const char* heading;
    const char* groups;
};

// The generator is never seeded, so the first drill of every run deals the same.
TEST(FirstDeals, AreTheSameInEveryRun) {
    const FirstDeal deals[] = {
        {"s", "< Samo mala slova >",
         "w e p, g d t, s g đ, n y x, z y č, m h x, č đ j, g w g, d d k"},
        {"B", "< Brojevi i slova >",
         "Đ Č w, F B M, e p g, 0 1 Đ, d V t, s Đ X, N g 5, đ G n, 3 4 Ž"},
    };
    for (const FirstDeal& deal : deals) {
        for (int runNumber = 0; runNumber < 2; ++runNumber) {
            Session run = Session::fresh();
            run.keys("\r").keys(deal.menuKey);
            EXPECT_NE(run.row(1).find(deal.heading), std::string::npos) << run.row(1);
            run.keys(" ");
            EXPECT_EQ(dealtGroups(run), deal.groups) << deal.menuKey;
        }
    }
}

// The V drill deals from the upper- and the lower-case letters together: over a few
// exercises both cases come, and nothing else does.
TEST(FirstDeals, BothCasesDealLettersOfEitherCaseAndNothingElse) {
    Session run = Session::fresh();
    run.keys("\r").keys("v");
    EXPECT_NE(run.row(1).find("< Velika i mala slova >"), std::string::npos) << run.row(1);
    run.keys(" ");
    EXPECT_EQ(dealtGroups(run), "Đ Č w, F B M, e p g, Đ d V, t s Đ, X N g, đ G n, Ž y x, R z Y");
    int upper = 0, lower = 0, other = 0;
    for (int exercise = 0; exercise < 8; ++exercise) {
        for (int position = 1; position <= drillPositions; ++position) {
            if (position % 4 == 0) continue;  // the blank after each group
            uint8_t code = run.screen().cell(drillColumn(position), 8).code;
            (uppercaseClass.contains(code)   ? upper
             : lowercaseClass.contains(code) ? lower
                                             : other)++;
        }
        // Escape ends the typing, D goes on, Space deals again.
        run.keys("\x1b").keys("d").keys(" ");
    }
    EXPECT_EQ(other, 0) << upper << " " << lower;
    EXPECT_EQ(upper + lower, 8 * 27);
    EXPECT_GT(upper, 8 * 27 / 4);
    EXPECT_GT(lower, 8 * 27 / 4);
}

}  // namespace
}  // namespace tasto::test
