#include "platform/signal_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "dos/tone_synth.h"
#include "platform/signal_analysis.h"

namespace tasto::test {
namespace {

constexpr double pitchTolerance = 0.005;  // share of the frequency
constexpr double timeToleranceMs = 1.0;
constexpr double phaseToleranceCycles = 0.02;

// An edge may rise no faster than a straight ramp over half the fade: a click, the
// sound starting or stopping at once, breaks this at the first sample.
void expectSoftEdges(std::span<const int16_t> samples, unsigned sampleRate,
                     const std::vector<MeasuredStep>& measured) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    const double ramp = fadeMicroseconds / 2.0 * sampleRate / 1e6;
    auto index = [&](double ms) { return static_cast<long>(std::lround(ms * sampleRate / 1000)); };
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const MeasuredStep& step = measured[i];
        if (step.hz == 0) continue;
        bool startsSound = i == 0 || measured[i - 1].hz == 0;
        bool endsSound = i + 1 == measured.size() || measured[i + 1].hz == 0;
        long begin = index(step.beginMs), end = index(step.endMs);
        for (long d = 0; d < static_cast<long>(ramp) && begin + d < end; ++d) {
            double limit = peak * (d + 2) / ramp;
            if (startsSound) {
                EXPECT_LE(std::abs(samples[static_cast<std::size_t>(begin + d)]), limit)
                    << "sample " << begin + d << ", " << d << " after the sound starts";
            }
            if (endsSound) {
                EXPECT_LE(std::abs(samples[static_cast<std::size_t>(end - 1 - d)]), limit)
                    << "sample " << end - 1 - d << ", " << d << " before the sound ends";
            }
        }
    }
}

}  // namespace

void expectSoundsLike(std::span<const int16_t> samples, unsigned sampleRate,
                      std::span<const ToneStep> steps) {
    std::vector<MeasuredStep> measured = measureSteps(samples, sampleRate);
    ASSERT_EQ(measured.size(), steps.size()) << "steps found in the recording";
    double expectedBegin = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1 << " (" << steps[i].hz << " Hz, "
                                        << steps[i].ms << " ms)");
        if (steps[i].hz == 0)
            EXPECT_EQ(measured[i].hz, 0);
        else
            EXPECT_NEAR(measured[i].hz, steps[i].hz, pitchTolerance * steps[i].hz);
        EXPECT_NEAR(measured[i].beginMs, expectedBegin, timeToleranceMs);
        EXPECT_NEAR(measured[i].ms(), steps[i].ms, timeToleranceMs);
        if (i > 0 && steps[i - 1].hz != 0 && steps[i].hz != 0) {
            // Both tones' phase lines must pass through the same phase where the table
            // puts the change: a jump in phase, or a change at another moment, parts them.
            double before = measured[i - 1].phaseAt(expectedBegin, sampleRate);
            double after = measured[i].phaseAt(expectedBegin, sampleRate);
            EXPECT_NEAR(before, after, phaseToleranceCycles) << "phase across the boundary";
        }
        expectedBegin += steps[i].ms;
    }
    EXPECT_NEAR(static_cast<double>(samples.size()) * 1000 / sampleRate, expectedBegin,
                timeToleranceMs)
        << "length of the recording";
    expectSoftEdges(samples, sampleRate, measured);
}

}  // namespace tasto::test
