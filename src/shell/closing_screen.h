#pragma once

namespace tasto {

// Thanks the user, plays the farewell signal, waits for a key (left unread), leaves the
// console blank in light grey on black and ends the program with exit code 0.
[[noreturn]] void showClosingScreen();

}  // namespace tasto
