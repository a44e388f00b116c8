#pragma once
// Typing rates. They are worked out in floating point and shown as whole numbers.

#include <cstdint>

namespace tasto {

// To the nearest whole number, halves away from zero (262.5 gives 263, -0.5 gives -1); a
// value beyond 32 bits gives the nearest 32-bit number instead of wrapping round.
int32_t roundToWhole(double value);

// keys × 60 ÷ seconds. The product is formed in 64 bits, so no key count overflows it.
// `seconds` must not be 0.
int32_t keysPerMinute(int32_t keys, int32_t seconds);

// Words of five keys: keys × 60 ÷ 5 ÷ seconds, divided by 5 before rounding.
int32_t wordsPerMinute(int32_t keys, int32_t seconds);

// The live rate of the meters: 0 until a full second has passed.
int32_t liveKeysPerMinute(int32_t keys, int32_t elapsedSeconds);

}  // namespace tasto
