#pragma once
// Renders a speaker signal to samples the way the PC speaker sounded it: a square wave,
// band-limited so that it does not alias, its phase running on through every change of
// pitch. Only where sound meets silence does a short fade soften the edge, inside the
// tone's own time, so that every step lasts exactly its milliseconds.

#include <cstdint>
#include <span>
#include <vector>

#include "dos/devices.h"

namespace tasto {

inline constexpr unsigned defaultSampleRate = 48000;

// Length of the fade in and the fade out around a silence.
inline constexpr unsigned fadeMicroseconds = 1500;

// 16-bit mono samples of the steps, one after the other, at `sampleRate` per second.
std::vector<int16_t> renderTones(std::span<const ToneStep> steps,
                                 unsigned sampleRate = defaultSampleRate);

}  // namespace tasto
