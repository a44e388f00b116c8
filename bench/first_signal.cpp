#include "first_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "driven_program.h"
#include "round.h"
#include "support/temp_directory.h"

namespace tasto::bench {

namespace {

// A digit: the lowercase drill never deals one, so it is always a wrong key.
const std::string wrongKey = "1";
constexpr milliseconds soundLimit(2000);
// Longer than the error signal and the time the speaker allows the device to finish it.
constexpr milliseconds signalTime(700);

// A FIFO in a directory of its own, open for reading before any program writes to it.
class SoundFifo {
public:
    SoundFifo() {
        if (::mkfifo(path_.c_str(), 0600) == 0)
            reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~SoundFifo() {
        if (reader_ >= 0) ::close(reader_);
    }
    SoundFifo(const SoundFifo&) = delete;
    SoundFifo& operator=(const SoundFifo&) = delete;

    bool ready() const { return reader_ >= 0; }
    std::string device() const { return "file:'" + path_.string() + "',raw"; }
    // Waits at most `limit` for samples; false when none came.
    bool waitForSamples(milliseconds limit) {
        pollfd readable{reader_, POLLIN, 0};
        return ::poll(&readable, 1, static_cast<int>(limit.count())) > 0 &&
               (readable.revents & POLLIN) != 0;
    }
    // Reads whatever is there, so the writer never blocks on a full FIFO.
    void drain() {
        char bytes[65536];
        while (::read(reader_, bytes, sizeof bytes) > 0) {
        }
    }

private:
    test::TempDirectory directory_{"tasto-bench-sound"};
    std::filesystem::path path_ = directory_.path() / "sound.raw";
    int reader_ = -1;
};

// From the wrong key to the first samples, in milliseconds; then the signal is let play
// out, drained as it comes.
std::optional<double> keyToSound(DrivenProgram& program, SoundFifo& sound) {
    sound.drain();
    auto sent = Clock::now();
    program.session().send(wrongKey);
    if (!sound.waitForSamples(soundLimit)) return std::nullopt;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    for (auto end = sent + signalTime; Clock::now() < end;) {
        sound.waitForSamples(milliseconds(10));
        sound.drain();
    }
    program.settle();
    return ms;
}

}  // namespace

std::optional<SignalFigures> measureSignals(std::string& failure) {
    SoundFifo sound;
    if (!sound.ready()) {
        failure = "no FIFO for the sound";
        return std::nullopt;
    }
    DrivenProgram program(tastoDrill(), {"TASTO_AUDIO_DEVICE=" + sound.device()});
    SignalFigures figures{};
    figures.firstScreen = static_cast<double>(program.firstScreen().count()) / 1000;
    bool ready = program.healthy() && program.follow(tastoDrill().toMenu) &&
                 program.follow(tastoDrill().toTyping) &&
                 program.typeExpectedKeys(humanPace(1, 3), [](const KeyAnswer&) {});
    if (!ready) {
        failure = *program.failure;
        return std::nullopt;
    }
    std::optional<double> first = keyToSound(program, sound);
    std::optional<double> later = first ? keyToSound(program, sound) : std::nullopt;
    if (!later) {
        failure = "no sound reached the device";
        return std::nullopt;
    }
    figures.firstSignal = *first;
    figures.laterSignal = *later;
    figures.peakMemory = program.peakMemory() / (1024 * 1024);
    return figures;
}

}  // namespace tasto::bench
