#include "exercise/exercise_time.h"

#include <chrono>

#include "dos/key_path.h"

namespace tasto {

TASTO_KEY_PATH int32_t elapsedSeconds(DaySeconds start, DaySeconds end) {
    int32_t difference = end - start;
    return difference < 0 ? difference + secondsPerDay : difference;
}

ExerciseStart startExercise() {
    return {secondsOfDay(), timeStopped()};
}

TASTO_KEY_PATH int32_t runningSeconds(DaySeconds start, DaySeconds end, int32_t secondsStopped) {
    int32_t seconds = elapsedSeconds(start, end) - secondsStopped;
    return seconds < 0 ? 0 : seconds;
}

int32_t resultDuration(DaySeconds start, DaySeconds end, int32_t secondsStopped) {
    int32_t duration = runningSeconds(start, end, secondsStopped);
    return duration == 0 ? 1 : duration;
}

namespace {

TASTO_KEY_PATH int32_t secondsStoppedSince(const ExerciseStart& start) {
    return static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(timeStopped() - start.stoppedBefore)
            .count());
}

}  // namespace

TASTO_KEY_PATH int32_t secondsSince(const ExerciseStart& start) {
    return runningSeconds(start.time, secondsOfDay(), secondsStoppedSince(start));
}

int32_t resultDuration(const ExerciseStart& start) {
    return resultDuration(start.time, secondsOfDay(), secondsStoppedSince(start));
}

}  // namespace tasto
