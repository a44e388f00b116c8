#pragma once
// The browser's clock: the local time of day from the page, and sleeping that gives the
// page back its thread until the time has passed.

#include "dos/devices.h"

namespace tasto {

class WebClock final : public Clock {
public:
    TimeOfDay now() override;
    void sleepFor(Milliseconds duration) override;
    Milliseconds monotonic() override;
};

}  // namespace tasto
