#pragma once
// The generator behind every deal, over the run's randomSeed (screen/run_state.h). It is
// never seeded from the clock: the same drills, chosen in the same order, deal the same
// characters in every run.

#include <cstdint>

#include "dos/char_set.h"

namespace tasto {

// A value from 0 to n - 1, or 0 when n is 0; every call advances the generator.
uint16_t randomBelow(uint16_t n);

// A member of `characters` from 30 to 254. Each draw that misses the set costs one step
// of the generator, so the set must hold a code in that range or this never returns.
uint8_t drawFromCharSet(const CharSet& characters);

}  // namespace tasto
