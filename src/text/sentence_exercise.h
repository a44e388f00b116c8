#pragma once
// The text practice of the main menu: a practice text copied line by line, character for
// character, timed and rated like the character drill.

namespace tasto {

// Loads a text and runs passes over it until the user declines to go on or leaves the
// start prompt with Escape; a refused text goes straight back. Every wrong key is charged
// to the error tally.
void showTextPractice();

}  // namespace tasto
