#include "drill/random_draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "dos/character_classes.h"
#include "screen/console.h"
#include "support/queued_devices.h"

namespace tasto {
namespace {

class RandomDraw : public ::testing::Test {
protected:
    // How many generator steps lead from a fresh generator to the seed now in force.
    static int stepsTaken() {
        uint32_t& seed = runState().randomSeed;
        uint32_t reached = seed;
        seed = 0;
        int steps = 0;
        while (seed != reached) {
            randomBelow(1);
            ++steps;
        }
        return steps;
    }

    static std::string deal(const CharSet& characters) {
        std::string groups;
        for (int group = 0; group < 9; ++group) {
            if (group > 0) groups += ", ";
            for (int i = 0; i < 3; ++i) {
                if (i > 0) groups += ' ';
                groups += static_cast<char>(drawFromCharSet(characters));
            }
        }
        return groups;
    }

    test::QueuedDevices devices;
    ConsoleBinding console{devices.devices()};
};

TEST_F(RandomDraw, FirstValuesBelow225) {
    std::vector<uint16_t> values;
    for (int i = 0; i < 10; ++i) values.push_back(randomBelow(225));
    EXPECT_EQ(values, (std::vector<uint16_t>{0, 31, 179, 1, 111, 142, 185, 28, 95, 221}));
}

TEST_F(RandomDraw, BelowZeroGivesZeroAndStillAdvances) {
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(225), 179);  // the third value of the sequence
    EXPECT_EQ(randomBelow(1), 0);
    EXPECT_EQ(stepsTaken(), 4);
}

TEST_F(RandomDraw, LowercaseDealTakes222Steps) {
    EXPECT_EQ(deal(lowercaseClass),
              "w e p, g d t, s g đ, n y x, z y č, m h x, č đ j, g w g, d d k"_cp.codes());
    EXPECT_EQ(stepsTaken(), 222);
}

TEST_F(RandomDraw, SmallSetCostsManyStepsPerCharacter) {
    EXPECT_EQ(deal(CharSet::of("fjk"_cp)),
              "j k j, f j j, f k j, f j j, k j j, j j f, k f f, f j k, f f j");
    EXPECT_GT(stepsTaken(), 60 * 27);
}

TEST_F(RandomDraw, NeverDrawsOutside30To254) {
    CharSet edges;
    edges.add(30);
    edges.add(254);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        uint8_t code = drawFromCharSet(edges);
        ASSERT_TRUE(code == 30 || code == 254);
        (code == 30 ? sawLow : sawHigh) = true;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
}  // namespace tasto
