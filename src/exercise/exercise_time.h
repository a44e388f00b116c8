#pragma once
// How long an exercise has run, the one rule every timed exercise shares.

#include <cstdint>

#include "screen/screenkit.h"

namespace tasto {

inline constexpr int32_t secondsPerDay = 86'400;

// Seconds from `start` to `end`. An exercise that ran over midnight ends at an earlier
// time of day than it started; it gets the day back, never a negative duration.
int32_t elapsedSeconds(DaySeconds start, DaySeconds end);

// When an exercise began: the time of day, and how long the program had been stopped
// (Ctrl+Z) by then.
struct ExerciseStart {
    DaySeconds time = 0;
    Milliseconds stoppedBefore{0};
};

// An exercise beginning now.
ExerciseStart startExercise();

// The seconds an exercise has run from `start` to `end`, less the whole seconds the program
// was stopped meanwhile, in which nobody typed.
int32_t runningSeconds(DaySeconds start, DaySeconds end, int32_t secondsStopped);

// The duration the results show and divide by: as runningSeconds, but an exercise over
// within the second it began counts as one second.
int32_t resultDuration(DaySeconds start, DaySeconds end, int32_t secondsStopped);

// The same for an exercise that began at `start` and runs or ends now.
int32_t secondsSince(const ExerciseStart& start);
int32_t resultDuration(const ExerciseStart& start);

}  // namespace tasto
