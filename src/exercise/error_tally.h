#pragma once
// The errors of the whole run, each charged to the character that should have been typed.
// Nothing of it is stored.

#include <array>
#include <cstdint>

namespace tasto {

struct ErrorTally {
    static constexpr int firstCode = 30;
    static constexpr uint8_t maximumCount = 30;

    // Errors charged to codes 30 to 255, each 0 to 30.
    std::array<uint8_t, 256 - firstCode> counts{};
    // True while nothing has been charged since start-up or the last clearing. It is not
    // derived from the counts: an error at a blank clears it although the tally screen
    // lists no count for the blank.
    bool noErrorData = true;

    // The count of a code; codes below 30 have none and read 0.
    uint8_t count(uint8_t code) const { return code < firstCode ? 0 : counts[code - firstCode]; }
};

extern ErrorTally errorTally;

// Charges one error to `expected`; a count stops at 30, the flag is cleared every time.
void recordError(uint8_t expected);
void clearErrorTally();

}  // namespace tasto
