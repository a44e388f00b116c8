#pragma once
// The basic exercise: 27 characters dealt at random in nine groups of three, typed with a
// blank after every group, timed and rated.

#include "drill/drill_setup.h"

namespace tasto {

// Runs exercises until the user declines to go on or leaves the start prompt with
// Escape. Every wrong key is charged to the error tally. Leaves its own screen behind;
// the caller redraws.
void runCharacterDrill(const DrillSetup& setup);

}  // namespace tasto
