#pragma once
// The speaker the program sounds its signals through.

#include <memory>

#include "dos/devices.h"

namespace tasto {

// Silent, with the signals' timing: where no audio device can be had.
class SilentSpeaker final : public Speaker {
public:
    explicit SilentSpeaker(Clock& clock) : clock_(clock) {}
    void play(std::span<const ToneStep> steps) override;

private:
    Clock& clock_;
};

// The ALSA device named by TASTO_AUDIO_DEVICE ("default" when unset) where it can be
// opened, else a silent speaker.
std::unique_ptr<Speaker> openSpeaker(Clock& clock);

}  // namespace tasto
