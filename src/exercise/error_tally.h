#pragma once
// Charging the run's errors, each to the character that should have been typed
// (ErrorTally in screen/run_state.h).

#include <cstdint>

namespace tasto {

// Charges one error to `expected`; a count stops at 30, the flag is cleared every time.
void recordError(uint8_t expected);
void clearErrorTally();

}  // namespace tasto
