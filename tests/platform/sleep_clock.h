#pragma once
// A clock whose time moves only when it is slept on, so that a speaker's timing can be
// read off exactly.

#include "dos/devices.h"

namespace tasto::test {

struct SleepClock final : Clock {
    long elapsedMs = 0;
    TimeOfDay now() override { return {}; }
    void sleepFor(Milliseconds d) override { elapsedMs += d.count(); }
    Milliseconds monotonic() override { return Milliseconds(elapsedMs); }
};

}  // namespace tasto::test
