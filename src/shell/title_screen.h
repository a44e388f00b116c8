#pragma once

namespace tasto {

// Shows the title screen and waits for Enter (true: on to the menu) or Escape (false).
bool showTitleScreen();

}  // namespace tasto
