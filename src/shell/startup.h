#pragma once
// The program's start-up: the console is bound with a fresh run state, the password gate
// decides whether the run goes on, then the title screen and the main menu.

#include "dos/devices.h"
#include "dos/program_end.h"

namespace tasto {

// Runs the program on the devices until it ends, and says how it ended. Every call starts
// from the same state, so two runs in one process are two identical runs.
ProgramEnd runTasto(Devices devices);

}  // namespace tasto
