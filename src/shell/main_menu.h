#pragma once

namespace tasto {

// The hub: draws the menu, runs the chosen screen or switch, and draws itself again. Only
// the exit key leaves it, to the closing screen.
[[noreturn]] void showMainMenu();

}  // namespace tasto
