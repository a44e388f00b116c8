#include "dos/tone_synth.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/signal_check.h"
#include "platform/signal_tables.h"
#include "platform/wav_file.h"

namespace tasto::test {
namespace {

struct Rendering {
    const char* name;
    std::span<const ToneStep> steps;
    unsigned sampleRate;
};

void PrintTo(const Rendering& r, std::ostream* out) {
    *out << r.name << " at " << r.sampleRate;
}

std::string renderingName(const testing::TestParamInfo<Rendering>& info) {
    return std::string(info.param.name) + "At" + std::to_string(info.param.sampleRate);
}

class RenderedSignal : public testing::TestWithParam<Rendering> {};

// Through a WAV file and back, so that what is measured is what a listener would hear.
TEST_P(RenderedSignal, SoundsEachStepAtItsPitchForItsTimeWithoutClicks) {
    const Rendering& r = GetParam();
    std::filesystem::path wav = std::filesystem::path(testing::TempDir()) /
                                (renderingName({r, 0}) + "-" + std::to_string(::getpid()) + ".wav");
    writeWav(wav, renderTones(r.steps, r.sampleRate), r.sampleRate);
    std::optional<WavSound> sound = readWav(wav);
    std::filesystem::remove(wav);
    ASSERT_TRUE(sound);
    ASSERT_EQ(sound->sampleRate, r.sampleRate);

    expectSoundsLike(sound->samples, r.sampleRate, r.steps);

    int peak = 0;
    for (int16_t s : sound->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 5) << "loud enough to hear";
    EXPECT_LT(peak, 32767 * 2 / 5) << "moderate, and far from clipping";
}

constexpr std::array<ToneStep, 5> withPauses = {
    {{440, 50}, {0, 30}, {880, 40}, {660, 25}, {0, 20}}};

INSTANTIATE_TEST_SUITE_P(Signals, RenderedSignal,
                         testing::Values(Rendering{"Warning", warningSteps, 48000},
                                         Rendering{"Error", errorSteps, 48000},
                                         Rendering{"Farewell", farewellSteps, 48000},
                                         Rendering{"WithPauses", withPauses, 48000},
                                         Rendering{"Error", errorSteps, 44100},
                                         Rendering{"Farewell", farewellSteps, 44100}),
                         renderingName);

TEST(ToneSynth, PausesAreExactSilenceAndEveryStepHasExactlyItsSamples) {
    std::vector<int16_t> samples = renderTones(withPauses, 48000);
    ASSERT_EQ(samples.size(), (50u + 30 + 40 + 25 + 20) * 48);
    auto pause = [&](unsigned fromMs, unsigned toMs) {
        return std::vector<int16_t>(samples.begin() + fromMs * 48, samples.begin() + toMs * 48);
    };
    EXPECT_EQ(pause(50, 80), std::vector<int16_t>(30 * 48, 0));
    EXPECT_EQ(pause(145, 165), std::vector<int16_t>(20 * 48, 0));
    EXPECT_NE(samples[50 * 48 - 100], 0) << "the tone sounds up to its fade";
    EXPECT_NE(samples[80 * 48 + 100], 0) << "the tone after the pause sounds";

    EXPECT_TRUE(renderTones({}, 48000).empty());
    std::vector<ToneStep> zeroLength = {{440, 0}, {0, 0}};
    EXPECT_TRUE(renderTones(zeroLength, 48000).empty());
}

// The messages of the failures that the checks report on `samples`.
std::vector<std::string> complaints(const std::vector<int16_t>& samples,
                                    std::span<const ToneStep> steps) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        expectSoundsLike(samples, 48000, steps);
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
}

// The checks above must be able to fail: each of these renderings is spoilt in one way.
TEST(ToneSynth, TheSignalChecksCatchClicksPhaseJumpsAndWrongTimes) {
    using testing::Contains;
    using testing::HasSubstr;
    std::vector<ToneStep> twoTones = {{250, 100}, {200, 100}};

    // Starting 11 ms into a 250 Hz tone starts it at the bottom of its wave, at once.
    std::vector<ToneStep> longer = {{250, 111}};
    std::vector<int16_t> click = renderTones(longer, 48000);
    click.erase(click.begin(), click.begin() + 11 * 48);
    std::vector<ToneStep> cut = {{250, 100}};
    EXPECT_THAT(complaints(click, cut), Contains(HasSubstr("after the sound starts")));

    // Turning the second tone upside down jumps its phase by half a cycle.
    std::vector<int16_t> jump = renderTones(twoTones, 48000);
    for (std::size_t n = 100 * 48; n < jump.size(); ++n) jump[n] = static_cast<int16_t>(-jump[n]);
    EXPECT_THAT(complaints(jump, twoTones), Contains(HasSubstr("phase across the boundary")));

    std::vector<ToneStep> lateChange = {{250, 102}, {200, 98}};
    EXPECT_THAT(complaints(renderTones(lateChange, 48000), twoTones),
                Contains(HasSubstr("measured[i].ms()")));

    std::vector<ToneStep> sharp = {{252, 100}, {200, 100}};
    EXPECT_THAT(complaints(renderTones(sharp, 48000), twoTones),
                Contains(HasSubstr("measured[i].hz")));

    EXPECT_THAT(complaints(renderTones(twoTones, 48000), twoTones), testing::IsEmpty());
}

}  // namespace
}  // namespace tasto::test
