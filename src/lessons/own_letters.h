#pragma once
// The drill on characters the user types in.

namespace tasto {

// Reads a line, keeps the characters of the four classes, and drills them; with none
// kept it returns at once.
void chooseOwnLetters();

}  // namespace tasto
