#include "exercise/error_tally.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "screen/console.h"
#include "support/queued_devices.h"

namespace tasto {
namespace {

class ErrorTallyOfTheRun : public ::testing::Test {
protected:
    test::QueuedDevices devices;
    ConsoleBinding console{devices.devices()};
    const ErrorTally& errorTally = runState().errorTally;
};

TEST_F(ErrorTallyOfTheRun, CountsStopAt30AndClearingEmptiesEverything) {
    clearErrorTally();
    for (int i = 0; i < 35; ++i) recordError('k');
    recordError(255);
    recordError(30);
    EXPECT_EQ(errorTally.count('k'), 30);
    EXPECT_EQ(errorTally.count(255), 1);
    EXPECT_EQ(errorTally.count(30), 1);
    EXPECT_EQ(errorTally.count('j'), 0);
    EXPECT_FALSE(errorTally.noErrorData);

    clearErrorTally();
    EXPECT_TRUE(std::all_of(errorTally.counts.begin(), errorTally.counts.end(),
                            [](uint8_t count) { return count == 0; }));
    EXPECT_EQ(errorTally.counts.size(), 226u);
    EXPECT_TRUE(errorTally.noErrorData);
}

TEST_F(ErrorTallyOfTheRun, EveryErrorClearsTheFlagEvenWhenItsCountIsFull) {
    clearErrorTally();
    for (int i = 0; i < 30; ++i) recordError('k');
    runState().errorTally.noErrorData = true;
    recordError('k');
    EXPECT_FALSE(errorTally.noErrorData);
    EXPECT_EQ(errorTally.count('k'), 30);
}

}  // namespace
}  // namespace tasto
