#include "exercise/exercise_time.h"

namespace tasto {

int32_t elapsedSeconds(DaySeconds start, DaySeconds end) {
    int32_t difference = end - start;
    return difference < 0 ? difference + secondsPerDay : difference;
}

int32_t secondsSince(DaySeconds start) {
    return elapsedSeconds(start, secondsOfDay());
}

int32_t resultDuration(DaySeconds start, DaySeconds end) {
    int32_t duration = elapsedSeconds(start, end);
    return duration == 0 ? 1 : duration;
}

}  // namespace tasto
