#pragma once
// Measures a recorded signal without knowing what it should be: where it is silent, where
// it sounds, and at which pitch. Pitch comes from the zero crossings: every run of evenly
// spaced crossings is one tone, and a straight line fitted through its crossing times
// gives both its frequency and its phase, so the boundary between two tones is where the
// lines of the two meet.

#include <cstdint>
#include <span>
#include <vector>

namespace tasto::test {

struct MeasuredStep {
    double hz;  // 0 for silence
    double beginMs, endMs;
    // For a tone, the time of its k-th zero crossing is firstCrossing + k * halfPeriod
    // samples, k counted over the whole sound the tone belongs to: the two tones on either
    // side of a boundary agree on k only if the phase runs on across it.
    double firstCrossing = 0, halfPeriod = 0;

    double ms() const { return endMs - beginMs; }
    // The tone's phase at `atMs`, in cycles.
    double phaseAt(double atMs, unsigned sampleRate) const {
        return (atMs * sampleRate / 1000 - firstCrossing) / halfPeriod / 2;
    }
};

// Samples no louder than this count as silence, once there are enough of them in a row.
inline constexpr int quietLevel = 2;
inline constexpr double shortestSilenceMs = 0.5;

// The recording as alternating silences and sounds, each sound split into its tones.
std::vector<MeasuredStep> measureSteps(std::span<const int16_t> samples, unsigned sampleRate);

}  // namespace tasto::test
