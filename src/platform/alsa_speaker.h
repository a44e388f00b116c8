#pragma once
// The speaker on an ALSA device. Each signal is rendered whole, written and started; the
// call then waits on the clock until the device has played it, but never much longer than
// the signal's own length, whatever the device does. Every call into the library is
// non-blocking, so a stalled device cannot hold the program. A device that fails, or
// goes away, is closed, and the speaker stays silent for the rest of the run, keeping the
// signals' timing.

#include <memory>
#include <string>

#include "dos/devices.h"
#include "platform/alsa_library.h"

namespace tasto {

class AlsaSpeaker final : public Speaker {
public:
    // Longest a signal may run past its own length while the device finishes it.
    static constexpr unsigned tailAllowanceMs = 100;

    // nullptr when the device cannot be opened at once for 16-bit mono sound.
    static std::unique_ptr<AlsaSpeaker> open(const AlsaLibrary& alsa, const std::string& device,
                                             Clock& clock);
    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;
    ~AlsaSpeaker() override;

    void play(std::span<const ToneStep> steps) override;
    // False once the device has failed and the speaker has gone silent.
    bool sounding() const { return pcm_ != nullptr; }

private:
    AlsaSpeaker(const AlsaLibrary& alsa, AlsaLibrary::Pcm* pcm, Clock& clock)
        : alsa_(alsa), pcm_(pcm), clock_(clock) {}
    bool feed(std::span<const int16_t> samples, std::size_t& written);
    bool playedOut();
    void stop();
    void fail();

    const AlsaLibrary& alsa_;
    AlsaLibrary::Pcm* pcm_;
    Clock& clock_;
};

}  // namespace tasto
