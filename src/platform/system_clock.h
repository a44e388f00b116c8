#pragma once
// The real clock: local time of day with hundredths, the system's monotonic clock, and
// sleeping.

#include "dos/devices.h"

namespace tasto {

class SystemClock final : public Clock {
public:
    TimeOfDay now() override;
    void sleepFor(Milliseconds duration) override;
    Milliseconds monotonic() override;
};

}  // namespace tasto
