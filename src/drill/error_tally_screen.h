#pragma once
// The tally screen of the main menu: the error counts of every class member, clearing
// them, and a drill on exactly the characters that have errors.

namespace tasto {

void showErrorTally();

}  // namespace tasto
