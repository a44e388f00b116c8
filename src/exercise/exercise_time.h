#pragma once
// How long an exercise has run, the one rule every timed exercise shares.

#include <cstdint>

#include "screen/screenkit.h"

namespace tasto {

inline constexpr int32_t secondsPerDay = 86'400;

// Seconds from `start` to `end`. An exercise that ran over midnight ends at an earlier
// time of day than it started; it gets the day back, never a negative duration.
int32_t elapsedSeconds(DaySeconds start, DaySeconds end);

// The seconds since `start`, on the clock now.
int32_t secondsSince(DaySeconds start);

// The duration the results show and divide by: an exercise over within the second it
// began counts as one second.
int32_t resultDuration(DaySeconds start, DaySeconds end);

}  // namespace tasto
