/*
 * Plays the program's signals through AlsaSpeaker and checks how long they take, how many frames
 * the device accepts and whether the speaker stays in use. A fake device keeps a queue of frames
 * that drains by the test's clock, and the functions in fakeAlsa work on it as ALSA would,
 * including its states and error codes. They reach it through the global `device`, which the
 * fixture has to set before a speaker is opened. The last test goes through the real library into
 * a WAV file and compares the sound itself.
 */
#include "platform/alsa_speaker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/signal_check.h"
#include "platform/signal_tables.h"
#include "platform/sleep_clock.h"
#include "platform/system_clock.h"
#include "platform/wav_file.h"

namespace tasto::test {
namespace {

// A device of 100 ms, played at the pace of the clock, that can be made to stall or fail.
struct FakeDevice {
    // With `clock` the queue drains by 48 frames a millisecond, with `instant` it is empty again
    // at the next call, and with `stalled` it never drains.
    enum class Pace { clock, instant, stalled };
    Pace pace = Pace::clock;
    long failsAtMs = -1;  // writes fail with `failure` from this time on
    int failure = -ENODEV;
    long underrunAtMs = -1;  // one write at this time or later finds the buffer run dry
    long unpluggedAtMs = -1;
    bool setParamsFails = false;
    bool openFails = false;

    const SleepClock* clock = nullptr;
    int state = AlsaLibrary::open;
    long queued = 0, consumedUntilMs = 0, written = 0;
    int calls = 0;
    bool closed = false;

    // 100 ms at 48 frames a millisecond.
    static constexpr long capacity = 4800;

    // Brings the device up to the present moment, and has to run before its state or queue is
    // looked at. With 4800 frames queued, 10 ms at the pace of the clock play 480 and leave 4320.
    // A queue that runs empty turns the state to underrun, except on a stalled device.
    void consume() {
        long now = clock->elapsedMs;
        if (unpluggedAtMs >= 0 && now >= unpluggedAtMs) state = AlsaLibrary::disconnected;
        if (state != AlsaLibrary::running) return;
        long played = pace == Pace::instant ? queued
                      : pace == Pace::clock ? (now - consumedUntilMs) * 48
                                            : 0;
        consumedUntilMs = now;
        queued -= std::min(played, queued);
        if (queued == 0 && pace != Pace::stalled) state = AlsaLibrary::underrun;
    }
};

// The functions in the table capture nothing, so this pointer is their way to the device of the
// running test.
FakeDevice* device = nullptr;

// Each call that goes through here is counted and first lets the device catch up with the clock.
// The handle itself is not used.
FakeDevice& the(AlsaLibrary::Pcm*) {
    ++device->calls;
    device->consume();
    return *device;
}

// The entries are matched to the members of AlsaLibrary by position, so their order must follow
// the order there.
const AlsaLibrary fakeAlsa = {
    [](AlsaLibrary::Pcm** pcm, const char*, int, int mode) {
        ++device->calls;
        EXPECT_EQ(mode, AlsaLibrary::openNonblocking) << "a busy device must not hold the start";
        if (device->openFails) return -ENOENT;
        *pcm = reinterpret_cast<AlsaLibrary::Pcm*>(device);
        device->state = AlsaLibrary::setup;
        return 0;
    },
    [](AlsaLibrary::Pcm* pcm, int, int, unsigned channels, unsigned rate, int, unsigned) {
        FakeDevice& d = the(pcm);
        EXPECT_EQ(channels, 1u);
        EXPECT_EQ(rate, 48000u);
        if (d.setParamsFails) return -EINVAL;
        d.state = AlsaLibrary::prepared;
        return 0;
    },
    [](AlsaLibrary::Pcm* pcm, const void*, unsigned long count) -> long {
        FakeDevice& d = the(pcm);
        long now = d.clock->elapsedMs;
        if (d.failsAtMs >= 0 && now >= d.failsAtMs) return d.failure;
        if (d.underrunAtMs >= 0 && now >= d.underrunAtMs) {
            // Resets the time so that the buffer runs dry once; the writes after recovery go
            // through.
            d.underrunAtMs = -1;
            d.state = AlsaLibrary::underrun;
        }
        if (d.state == AlsaLibrary::underrun) return -EPIPE;
        if (d.state == AlsaLibrary::disconnected) return -ENODEV;
        long room = FakeDevice::capacity - d.queued;
        // A full queue answers -EAGAIN, and one with less room than asked for takes a part. The
        // caller has to wait and offer the rest again.
        if (room == 0) return -EAGAIN;
        long taken = std::min(room, static_cast<long>(count));
        d.queued += taken;
        d.written += taken;
        // A buffer filled to the brim starts playing by itself. Less than that stays prepared
        // until the start function below is called.
        if (d.state == AlsaLibrary::prepared && d.queued == FakeDevice::capacity) {
            d.state = AlsaLibrary::running;
            d.consumedUntilMs = now;
        }
        return taken;
    },
    [](AlsaLibrary::Pcm* pcm) {
        FakeDevice& d = the(pcm);
        if (d.state != AlsaLibrary::prepared) return -EBADFD;
        d.state = AlsaLibrary::running;
        d.consumedUntilMs = d.clock->elapsedMs;
        return 0;
    },
    [](AlsaLibrary::Pcm* pcm) {
        FakeDevice& d = the(pcm);
        d.state = AlsaLibrary::setup;
        d.queued = 0;
        return 0;
    },
    [](AlsaLibrary::Pcm* pcm) {
        FakeDevice& d = the(pcm);
        d.state = AlsaLibrary::prepared;
        d.queued = 0;
        return 0;
    },
    [](AlsaLibrary::Pcm* pcm) { return the(pcm).state; },
    [](AlsaLibrary::Pcm* pcm, long* frames) {
        *frames = the(pcm).queued;
        return 0;
    },
    [](AlsaLibrary::Pcm* pcm) {
        the(pcm).closed = true;
        return 0;
    },
};

class AlsaSpeakerOnFakeDevice : public testing::Test {
protected:
    void SetUp() override {
        fake.clock = &clock;
        device = &fake;
    }
    // The fake device dies with the fixture, so the global must not go on pointing to it.
    void TearDown() override { device = nullptr; }
    std::unique_ptr<AlsaSpeaker> open() { return AlsaSpeaker::open(fakeAlsa, "default", clock); }

    SleepClock clock;
    FakeDevice fake;
};

TEST_F(AlsaSpeakerOnFakeDevice, ADeviceThatCannotBeOpenedOrSetUpGivesNoSpeaker) {
    fake.openFails = true;
    EXPECT_EQ(open(), nullptr);
    fake.openFails = false;
    fake.setParamsFails = true;
    EXPECT_EQ(open(), nullptr);
    // A device that opened but refused its parameters has to be closed again, although no speaker
    // came of it.
    EXPECT_TRUE(fake.closed);
}

struct DeviceCase {
    const char* what;
    FakeDevice::Pace pace;
    long failsAtMs;
    long underrunAtMs;
    long unpluggedAtMs;
    long expectedMs;  // for the error signal
    bool staysSounding;
    // Frames the device accepted, whether or not it got to play them.
    long expectedFrames;
};

class AlsaSpeakerTiming : public AlsaSpeakerOnFakeDevice,
                          public testing::WithParamInterface<DeviceCase> {};

// Whatever the device does, the error signal takes its 400 ms, or at most the allowance
// more; a device that fails leaves the speaker silent for good, with the same timing.
TEST_P(AlsaSpeakerTiming, TheSignalTakesItsTimeWhateverTheDeviceDoes) {
    const DeviceCase& c = GetParam();
    fake.pace = c.pace;
    fake.failsAtMs = c.failsAtMs;
    fake.underrunAtMs = c.underrunAtMs;
    fake.unpluggedAtMs = c.unpluggedAtMs;
    auto speaker = open();
    ASSERT_NE(speaker, nullptr);

    speaker->play(errorSteps);
    EXPECT_EQ(clock.elapsedMs, c.expectedMs);
    EXPECT_EQ(speaker->sounding(), c.staysSounding);
    EXPECT_EQ(fake.written, c.expectedFrames);
    EXPECT_EQ(fake.closed, !c.staysSounding);

    if (c.staysSounding) return;
    int callsWhenSilent = fake.calls;
    speaker->play(farewellSteps);
    // The second signal still takes its 900 ms on a speaker gone silent, so the program's timing
    // does not depend on the device.
    EXPECT_EQ(clock.elapsedMs, c.expectedMs + 900);
    EXPECT_EQ(fake.calls, callsWhenSilent) << "a failed device is left alone";
}

// The 400 ms signal has 400 * 48 = 19200 frames. A stalled device takes its 4800 and no more. The
// one failing at 120 ms has taken 4800 + 110 * 48 = 10080. The unplugged one already had the whole
// signal by 350 ms, since the buffer holds the last 100 ms.
INSTANTIATE_TEST_SUITE_P(
    Devices, AlsaSpeakerTiming,
    testing::Values(
        DeviceCase{"PlaysInTime", FakeDevice::Pace::clock, -1, -1, -1, 400, true, 19200},
        DeviceCase{"SwallowsAtOnce", FakeDevice::Pace::instant, -1, -1, -1, 400, true, 19200},
        DeviceCase{"Stalls", FakeDevice::Pace::stalled, -1, -1, -1,
                   400 + AlsaSpeaker::tailAllowanceMs, true, FakeDevice::capacity},
        DeviceCase{"RunsDryOnce", FakeDevice::Pace::clock, -1, 150, -1, 400, true, 19200},
        // Its last good write, at 110 ms, topped the buffer up to what had been played.
        DeviceCase{"FailsMidSignal", FakeDevice::Pace::clock, 120, -1, -1, 400, false,
                   FakeDevice::capacity + 110 * 48},
        DeviceCase{"UnpluggedAfterTheLastWrite", FakeDevice::Pace::clock, -1, -1, 350, 400, false,
                   19200}),
    [](const testing::TestParamInfo<DeviceCase>& test) { return std::string(test.param.what); });

// The process id keeps test programs that run side by side from writing to the same file.
std::filesystem::path scratchFile(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) /
           (name + "-" + std::to_string(::getpid()) + ".wav");
}

// The real library, into its file plugin: what reaches the device is the rendering.
TEST(AlsaSpeaker, WritesEachSignalToTheDeviceAsRendered) {
    const AlsaLibrary* alsa = systemAlsaLibrary();
    if (alsa == nullptr) GTEST_SKIP() << "libasound.so.2 is not installed";
    for (std::span<const ToneStep> steps :
         {std::span<const ToneStep>(errorSteps), std::span<const ToneStep>(farewellSteps)}) {
        std::filesystem::path wav = scratchFile("alsa-file-plugin");
        SystemClock clock;
        {
            // The speaker goes out of scope before the file is read, so what its destruction still
            // does to the file comes first.
            auto speaker = AlsaSpeaker::open(*alsa, "file:'" + wav.string() + "',wav", clock);
            ASSERT_NE(speaker, nullptr);
            speaker->play(steps);
            EXPECT_TRUE(speaker->sounding());
        }
        std::optional<WavSound> sound = readWav(wav);
        // Removed before the checks, so a failing one leaves no file behind.
        std::filesystem::remove(wav);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->sampleRate, 48000u);
        EXPECT_EQ(sound->channels, 1u);
        expectSoundsLike(sound->samples, 48000, steps);
    }
}

}  // namespace
}  // namespace tasto::test
