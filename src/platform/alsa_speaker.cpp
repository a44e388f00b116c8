#include "platform/alsa_speaker.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <numeric>
#include <vector>

#include "dos/tone_synth.h"

namespace tasto {
namespace {

// The device's buffer: enough to ride out a late wake-up, short enough that a signal
// starts as soon as it is asked for.
constexpr unsigned bufferMicroseconds = 100000;
// How often the speaker tops up the buffer and looks whether the device is done.
constexpr unsigned pollMs = 10;

constexpr int sampleFormat = std::endian::native == std::endian::little
                                 ? AlsaLibrary::formatS16LittleEndian
                                 : AlsaLibrary::formatS16BigEndian;

}  // namespace

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::open(const AlsaLibrary& alsa, const std::string& device,
                                               Clock& clock) {
    AlsaLibrary::Pcm* pcm = nullptr;
    if (alsa.pcmOpen(&pcm, device.c_str(), AlsaLibrary::streamPlayback,
                     AlsaLibrary::openNonblocking) < 0)
        return nullptr;
    if (alsa.pcmSetParams(pcm, sampleFormat, AlsaLibrary::accessReadWriteInterleaved, 1,
                          defaultSampleRate, 1, bufferMicroseconds) < 0) {
        alsa.pcmClose(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaSpeaker>(new AlsaSpeaker(alsa, pcm, clock));
}

AlsaSpeaker::~AlsaSpeaker() {
    if (pcm_ != nullptr) alsa_.pcmClose(pcm_);
}

void AlsaSpeaker::play(std::span<const ToneStep> steps) {
    const unsigned lengthMs = std::accumulate(
        steps.begin(), steps.end(), 0u, [](unsigned sum, const ToneStep& s) { return sum + s.ms; });
    const unsigned latestMs = lengthMs + tailAllowanceMs;
    std::vector<int16_t> samples;
    if (pcm_ != nullptr) samples = renderTones(steps, defaultSampleRate);

    // Time is counted in the sleeps asked of the clock, so the call ends by `latestMs` even
    // when the device never moves.
    std::size_t written = 0;
    unsigned waitedMs = 0;
    while (pcm_ != nullptr) {
        if (!feed(samples, written)) {
            fail();
            break;
        }
        bool done = written == samples.size() && waitedMs >= lengthMs && playedOut();
        if (done || waitedMs >= latestMs) break;
        unsigned untilNext = waitedMs < lengthMs ? lengthMs - waitedMs : latestMs - waitedMs;
        unsigned nap = std::min(pollMs, untilNext);
        clock_.sleepFor(Milliseconds(nap));
        waitedMs += nap;
    }
    if (pcm_ != nullptr) stop();
    if (waitedMs < lengthMs) clock_.sleepFor(Milliseconds(lengthMs - waitedMs));
}

// Writes what the buffer takes and makes sure the device runs. False when it has failed.
bool AlsaSpeaker::feed(std::span<const int16_t> samples, std::size_t& written) {
    while (written < samples.size()) {
        long count = alsa_.pcmWritei(pcm_, samples.data() + written, samples.size() - written);
        if (count == -EAGAIN || count == 0) break;
        if (count == -EPIPE || count == -ESTRPIPE) {
            // An underrun, or the machine woke from sleep: the gap is heard, the rest follows.
            if (alsa_.pcmPrepare(pcm_) < 0) return false;
            continue;
        }
        if (count < 0) return false;
        written += static_cast<std::size_t>(count);
    }
    // A device unplugged after the last write only shows in its state.
    int state = alsa_.pcmState(pcm_);
    if (state == AlsaLibrary::disconnected) return false;
    // A signal shorter than the buffer never reaches the device's own start threshold.
    if (written > 0 && state == AlsaLibrary::prepared) return alsa_.pcmStart(pcm_) >= 0;
    return true;
}

bool AlsaSpeaker::playedOut() {
    int state = alsa_.pcmState(pcm_);
    if (state != AlsaLibrary::running && state != AlsaLibrary::draining) return true;
    long queued = 0;
    return alsa_.pcmDelay(pcm_, &queued) < 0 || queued <= 0;
}

// Whatever the device still holds is dropped, so the next signal starts on time.
void AlsaSpeaker::stop() {
    alsa_.pcmDrop(pcm_);
    if (alsa_.pcmPrepare(pcm_) < 0) fail();
}

void AlsaSpeaker::fail() {
    alsa_.pcmClose(pcm_);
    pcm_ = nullptr;
}

}  // namespace tasto
