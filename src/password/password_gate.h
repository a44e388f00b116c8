#pragma once
// The start-up gate: the program goes on only with an unchanged password file, and, when a
// password is in force, only for the one who types it. Also the masked line input that
// reads every password.

#include <cstddef>

#include "dos/cp852.h"

namespace tasto {

// A password is in force: found so by the gate, or set for the first time on the password
// screen. Never cleared during a run.
extern bool passwordIsSet;
// The stored password as the gate decoded it, twelve characters; empty without a password.
extern Text gatePassword;

// Reads "lozinka.dat" and returns when the run may go on; ends the program with exit code
// 0, its message left on the screen, when the file is missing or changed or the password
// typed is wrong.
void runPasswordGate();

// Line input as readLineInput takes it, every character shown as an asterisk; returns the
// first `keep` characters of the line.
Text readMaskedLine(std::size_t keep);

}  // namespace tasto
