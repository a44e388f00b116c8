#pragma once
// The working directory a program started from a desktop's menu has none of its own for:
// the user's own directory of the program, made where it is missing.

#include <string>

namespace tasto {

// Makes the directory and every missing one above it, each for the owner alone, and makes
// it the working directory. Ends the program (ProgramEnd) with a report where it cannot.
void enterOwnDirectory(const std::string& directory);

}  // namespace tasto
