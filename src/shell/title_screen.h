#pragma once

namespace tasto {

// Draws the title screen and returns at once; start-up then waits for Enter or Escape.
void showTitleScreen();

}  // namespace tasto
