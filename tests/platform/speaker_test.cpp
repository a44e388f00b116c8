#include "platform/speaker.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/alsa_library.h"
#include "platform/alsa_speaker.h"
#include "platform/signal_tables.h"
#include "platform/sleep_clock.h"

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

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(OpenSpeaker, ADeviceThatCannotBeOpenedLeavesASilentSpeakerAndNothingOnTheTerminal) {
    ScopedEnvironment device("TASTO_AUDIO_DEVICE", "tasto_no_such_device");
    SleepClock clock;
    testing::internal::CaptureStderr();
    std::unique_ptr<Speaker> speaker = openSpeaker(clock);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");
    ASSERT_NE(dynamic_cast<SilentSpeaker*>(speaker.get()), nullptr);
    speaker->play(errorSteps);
    EXPECT_EQ(clock.elapsedMs, 400);
}

TEST(OpenSpeaker, OpensTheAlsaDeviceNamedInTheEnvironment) {
    if (systemAlsaLibrary() == nullptr) GTEST_SKIP() << "libasound.so.2 is not installed";
    std::filesystem::path wav = std::filesystem::path(testing::TempDir()) /
                                ("open-speaker-" + std::to_string(::getpid()) + ".wav");
    ScopedEnvironment device("TASTO_AUDIO_DEVICE", "file:'" + wav.string() + "',wav");
    SleepClock clock;
    EXPECT_NE(dynamic_cast<AlsaSpeaker*>(openSpeaker(clock).get()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(wav));
    std::filesystem::remove(wav);
}

}  // namespace
}  // namespace tasto::test
