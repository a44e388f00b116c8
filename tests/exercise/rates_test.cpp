#include "exercise/rates.h"

#include <gtest/gtest.h>

#include <limits>

#include "exercise/exercise_time.h"

namespace tasto {
namespace {

TEST(Rates, RoundHalvesAwayFromZero) {
    EXPECT_EQ(roundToWhole(262.5), 263);
    EXPECT_EQ(roundToWhole(52.5), 53);
    EXPECT_EQ(roundToWhole(2.49), 2);
    EXPECT_EQ(roundToWhole(-0.5), -1);
    EXPECT_EQ(roundToWhole(-2.4), -2);
}

TEST(Rates, PerMinute) {
    struct Case {
        int32_t keys, seconds, keysPerMinute, wordsPerMinute;
    };
    const Case cases[] = {
        {35, 8, 263, 53},   {35, 1, 2100, 420}, {35, 10, 210, 42},
        {119, 30, 238, 48}, {20, 5, 240, 48},   {298 * 59 + 60, 3600, 294, 59},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysPerMinute(c.keys, c.seconds), c.keysPerMinute) << c.keys << "/" << c.seconds;
        EXPECT_EQ(wordsPerMinute(c.keys, c.seconds), c.wordsPerMinute)
            << c.keys << "/" << c.seconds;
    }
}

// However many keys a flood brings, the rates neither overflow nor wrap round.
TEST(Rates, KeyCountsBeyondA32BitProductStayRight) {
    constexpr int32_t largest = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(keysPerMinute(40'000'000, 60), 40'000'000);
    EXPECT_EQ(wordsPerMinute(40'000'000, 60), 8'000'000);
    EXPECT_EQ(liveKeysPerMinute(largest, 1), largest);
    EXPECT_EQ(liveKeysPerMinute(largest, 120), largest / 2 + 1);
    EXPECT_EQ(roundToWhole(-1e12), std::numeric_limits<int32_t>::min());
}

TEST(Rates, LiveRateIsZeroUntilAFullSecond) {
    EXPECT_EQ(liveKeysPerMinute(1, 0), 0);
    EXPECT_EQ(liveKeysPerMinute(5, 1), 300);
    EXPECT_EQ(liveKeysPerMinute(298 * 59 + 59, 1), (298 * 59 + 59) * 60);
}

TEST(ExerciseTime, GetsTheDayBackOverMidnight) {
    EXPECT_EQ(elapsedSeconds(100, 108), 8);
    EXPECT_EQ(elapsedSeconds(86398, 6), 8);
    EXPECT_EQ(elapsedSeconds(86399, 0), 1);
    EXPECT_EQ(elapsedSeconds(500, 500), 0);
    EXPECT_EQ(resultDuration(500, 500, 0), 1);
    EXPECT_EQ(resultDuration(86399, 86399, 0), 1);
    EXPECT_EQ(resultDuration(86390, 5, 0), 15);
}

TEST(ExerciseTime, LeavesOutTheSecondsStopped) {
    EXPECT_EQ(runningSeconds(100, 170, 60), 10);
    EXPECT_EQ(runningSeconds(86390, 70, 60), 20);  // over midnight too
    EXPECT_EQ(runningSeconds(100, 105, 5), 0);
    EXPECT_EQ(resultDuration(100, 105, 5), 1);
    // A stop longer than the clock says has passed (the clock set back meanwhile) gives no
    // negative time.
    EXPECT_EQ(runningSeconds(100, 110, 30), 0);
    EXPECT_EQ(resultDuration(100, 110, 30), 1);
}

}  // namespace
}  // namespace tasto
