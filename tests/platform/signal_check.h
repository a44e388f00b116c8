#pragma once
// The checks every rendering of a signal must pass, whether it comes straight from the
// synthesiser or back out of the audio library: each step at its pitch and for its time,
// the phase running on from tone to tone, and no edge sharper than the fade allows.

#include <cstdint>
#include <span>

#include "dos/devices.h"

namespace tasto::test {

void expectSoundsLike(std::span<const int16_t> samples, unsigned sampleRate,
                      std::span<const ToneStep> steps);

}  // namespace tasto::test
