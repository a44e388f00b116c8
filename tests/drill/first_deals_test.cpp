#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tasto::test
