#include "platform/speaker.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/alsa_library.h"
#include "platform/signal_check.h"
#include "platform/signal_tables.h"
#include "platform/sleep_clock.h"
#include "platform/system_clock.h"
#include "platform/wav_file.h"
#include "support/scoped_environment.h"

namespace tasto::test {
namespace {

TEST(SilentSpeaker, EachSignalTakesItsOwnTime) {
    struct Case {
        std::span<const ToneStep> steps;
        long ms;
    };
    for (Case c : {Case{errorSteps, 400}, Case{warningSteps, 500}, Case{farewellSteps, 900}}) {
        SleepClock clock;
        SilentSpeaker(clock).play(c.steps);
        EXPECT_EQ(clock.elapsedMs, c.ms);
    }
}

// A device that keeps what it is asked to play and takes no time of its own.
struct RecordingSpeaker final : Speaker {
    explicit RecordingSpeaker(std::vector<std::vector<ToneStep>>& into) : played(into) {}
    void play(std::span<const ToneStep> steps) override {
        played.emplace_back(steps.begin(), steps.end());
    }
    std::vector<std::vector<ToneStep>>& played;
};

std::vector<ToneStep> stepsOf(std::span<const ToneStep> steps) {
    return {steps.begin(), steps.end()};
}

TEST(LazySpeaker, OpensItsDeviceAtTheFirstSignalAndSoundsEverySignalThroughIt) {
    SleepClock clock;
    int opened = 0;
    std::vector<std::vector<ToneStep>> played;
    LazySpeaker speaker(clock, [&] {
        ++opened;
        return std::make_unique<RecordingSpeaker>(played);
    });
    EXPECT_EQ(opened, 0);
    speaker.play(errorSteps);
    EXPECT_EQ(opened, 1);
    speaker.play(farewellSteps);
    speaker.play(errorSteps);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(played,
              (std::vector{stepsOf(errorSteps), stepsOf(farewellSteps), stepsOf(errorSteps)}));
    EXPECT_EQ(clock.elapsedMs, 0) << "the opening adds no wait of its own";
}

TEST(LazySpeaker, ADeviceThatCannotBeOpenedIsTriedOnceAndTheSignalsKeepTheirTime) {
    SleepClock clock;
    int tried = 0;
    LazySpeaker speaker(clock, [&]() -> std::unique_ptr<Speaker> {
        ++tried;
        return nullptr;
    });
    speaker.play(errorSteps);
    EXPECT_EQ(clock.elapsedMs, 400);
    speaker.play(warningSteps);
    EXPECT_EQ(clock.elapsedMs, 900);
    EXPECT_EQ(tried, 1);
}

TEST(OpenSpeaker, ADeviceThatCannotBeOpenedLeavesASilentSpeakerAndNothingOnTheTerminal) {
    ScopedEnvironment device("TASTO_AUDIO_DEVICE", "tasto_no_such_device");
    SleepClock clock;
    testing::internal::CaptureStderr();
    std::unique_ptr<Speaker> speaker = openSpeaker(clock);
    speaker->play(errorSteps);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    EXPECT_EQ(clock.elapsedMs, 400);
}

// The real library, into its file plugin: the file appears only when the first signal
// opens the device, and holds that signal.
TEST(OpenSpeaker, OpensTheAlsaDeviceNamedInTheEnvironmentAtTheFirstSignal) {
    if (systemAlsaLibrary() == nullptr) GTEST_SKIP() << "libasound.so.2 is not installed";
    std::filesystem::path wav = std::filesystem::path(testing::TempDir()) /
                                ("open-speaker-" + std::to_string(::getpid()) + ".wav");
    ScopedEnvironment device("TASTO_AUDIO_DEVICE", "file:'" + wav.string() + "',wav");
    SystemClock clock;
    std::unique_ptr<Speaker> speaker = openSpeaker(clock);
    EXPECT_FALSE(std::filesystem::exists(wav)) << "the device was opened before any signal";
    speaker->play(errorSteps);
    speaker.reset();
    std::optional<WavSound> sound = readWav(wav);
    std::filesystem::remove(wav);
    ASSERT_TRUE(sound);
    expectSoundsLike(sound->samples, sound->sampleRate, errorSteps);
}

}  // namespace
}  // namespace tasto::test
