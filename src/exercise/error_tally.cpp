#include "exercise/error_tally.h"

#include "screen/console.h"

namespace tasto {

void recordError(uint8_t expected) {
    ErrorTally& tally = runState().errorTally;
    if (expected >= ErrorTally::firstCode) {
        uint8_t& count = tally.counts[expected - ErrorTally::firstCode];
        if (count < ErrorTally::maximumCount) ++count;
    }
    tally.noErrorData = false;
}

void clearErrorTally() {
    ErrorTally& tally = runState().errorTally;
    tally.counts.fill(0);
    tally.noErrorData = true;
}

}  // namespace tasto
