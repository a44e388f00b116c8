#include "exercise/error_tally.h"

namespace tasto {

ErrorTally errorTally;

void recordError(uint8_t expected) {
    if (expected >= ErrorTally::firstCode) {
        uint8_t& count = errorTally.counts[expected - ErrorTally::firstCode];
        if (count < ErrorTally::maximumCount) ++count;
    }
    errorTally.noErrorData = false;
}

void clearErrorTally() {
    errorTally.counts.fill(0);
    errorTally.noErrorData = true;
}

}  // namespace tasto
