#include "exercise/rates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dos/key_path.h"

namespace tasto {

TASTO_KEY_PATH int32_t roundToWhole(double value) {
    using Limits = std::numeric_limits<int32_t>;
    value =
        std::clamp(value, static_cast<double>(Limits::min()), static_cast<double>(Limits::max()));
    return static_cast<int32_t>(std::lround(value));
}

namespace {

TASTO_KEY_PATH int64_t keyMinutes(int32_t keys) {
    return static_cast<int64_t>(keys) * 60;
}

}  // namespace

TASTO_KEY_PATH int32_t keysPerMinute(int32_t keys, int32_t seconds) {
    return roundToWhole(static_cast<double>(keyMinutes(keys)) / seconds);
}

int32_t wordsPerMinute(int32_t keys, int32_t seconds) {
    return roundToWhole(static_cast<double>(keyMinutes(keys)) / 5 / seconds);
}

TASTO_KEY_PATH int32_t liveKeysPerMinute(int32_t keys, int32_t elapsedSeconds) {
    return elapsedSeconds == 0 ? 0 : keysPerMinute(keys, elapsedSeconds);
}

}  // namespace tasto
