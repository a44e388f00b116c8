#pragma once
// The free typing speed test of the main menu: nothing to copy and nothing compared, every
// key counts, and the live rate follows each one.

namespace tasto {

// Space starts the measurement, Enter ends it; the summary waits for Enter.
void showSpeedTest();

}  // namespace tasto
