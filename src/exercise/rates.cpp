#include "exercise/rates.h"

#include <cmath>

namespace tasto {

int32_t roundToWhole(double value) {
    return static_cast<int32_t>(std::lround(value));
}

int32_t keysPerMinute(int32_t keys, int32_t seconds) {
    int32_t keyMinutes = keys * 60;
    return roundToWhole(static_cast<double>(keyMinutes) / seconds);
}

int32_t wordsPerMinute(int32_t keys, int32_t seconds) {
    int32_t keyMinutes = keys * 60;
    return roundToWhole(static_cast<double>(keyMinutes) / 5 / seconds);
}

int32_t liveKeysPerMinute(int32_t keys, int32_t elapsedSeconds) {
    return elapsedSeconds == 0 ? 0 : keysPerMinute(keys, elapsedSeconds);
}

}  // namespace tasto
