#pragma once
// The password screen: sets the start-up password or replaces it with a new one. There is
// no way to remove one here; only a new file in the state "0" does that.

namespace tasto {

// Explains the password, says whether one is in force, and on a yes reads a new one twice;
// two entries that agree are stored and take effect at the next start.
void showPasswordScreen();

}  // namespace tasto
