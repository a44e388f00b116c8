#pragma once
// What the environment says about the terminal, checked before the program takes it over:
// standard output must be a terminal, TERM one that addresses its cursor as ANSI terminals
// do (an unset TERM stands for such a one), and the locale's characters UTF-8 or plain
// C/POSIX, since every frame is UTF-8. Each refusal ends the program (ProgramEnd) with a
// one-line report that says what to change.

#include "ansi/ansi_encoder.h"

namespace tasto {

// The features the encoder may use on the terminal, once it passed the checks.
TerminalFeatures checkedTerminalFeatures();

}  // namespace tasto
