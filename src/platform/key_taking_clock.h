#pragma once
// The program's clock in a terminal: its sleeps (a signal sounding, a pause) take in the keys
// typed meanwhile with the time each came, which the terminal would read only after them.
// The keys are given as before; only their times are the true ones.

#include "dos/devices.h"
#include "platform/posix_terminal.h"

namespace tasto {

class KeyTakingClock final : public Clock {
public:
    KeyTakingClock(Clock& clock, PosixTerminal& terminal) : clock_(clock), terminal_(terminal) {}
    TimeOfDay now() override { return clock_.now(); }
    void sleepFor(Milliseconds duration) override { terminal_.takeKeysFor(duration); }
    Milliseconds monotonic() override { return clock_.monotonic(); }

private:
    Clock& clock_;
    PosixTerminal& terminal_;
};

}  // namespace tasto
