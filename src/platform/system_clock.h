#pragma once
// The real clock: local time of day with hundredths, the system's monotonic clock, and
// sleeping.

#include <ctime>

#include "dos/devices.h"
#include "dos/key_path.h"

namespace tasto {

// The local time of day of moments of the system's clock. The zone's rules are looked up
// once a local minute instead of at every reading, which the screens take at every key:
// a zone's offset changes only at its transitions, and they fall on whole minutes.
class LocalTimeOfDay {
public:
    TimeOfDay at(std::time_t seconds, long microseconds);

private:
    bool minuteKnown_ = false;
    // The moment the local minute began, and its hour and minute.
    std::time_t minuteStart_ = 0;
    int hour_ = 0;
    int minute_ = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    TimeOfDay now() override;
    void sleepFor(Milliseconds duration) override;
    Milliseconds monotonic() override;

private:
    explicit SystemClock(const char* vdso);

    LocalTimeOfDay local_;
    // Fetched with the key's path: the clock is read for every key.
    KeyPathData vdsoCode_;
    KeyPathData vdsoData_;
};

}  // namespace tasto
