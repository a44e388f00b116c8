#pragma once
// The start-up gate: the program goes on only with an unchanged password file, and, when a
// password is in force, only for the one who types it. Also the masked line input that
// reads every password.

#include <cstddef>

#include "dos/cp852.h"

namespace tasto {

// Reads "lozinka.dat", notes in the run's state whether a password is in force, and returns
// when the run may go on; ends the program with exit code 0, its message left on the
// screen, when the file is missing or changed or the password typed is wrong.
void runPasswordGate();

// Line input as readLineInput takes it, every character shown as an asterisk; returns the
// first `keep` characters of the line.
Text readMaskedLine(std::size_t keep);

}  // namespace tasto
