#pragma once
// The speaker the program sounds its signals through.

#include <functional>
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

// A device's speaker, or nullptr where it cannot be opened.
using SpeakerOpener = std::function<std::unique_ptr<Speaker>()>;

// Opens its device at the first signal, not before. Loading the audio library and reading
// its configuration takes longer than drawing the first screen and adds a third to the
// program's memory, while a run without a signal never needs it; at the first signal the
// opening costs less than rendering the signal does. A device that cannot be opened is
// tried once: the speaker stays silent, with the signals' timing.
class LazySpeaker final : public Speaker {
public:
    LazySpeaker(Clock& clock, SpeakerOpener open) : clock_(clock), open_(std::move(open)) {}
    void play(std::span<const ToneStep> steps) override;

private:
    Clock& clock_;
    SpeakerOpener open_;
    std::unique_ptr<Speaker> opened_;
};

// The ALSA device named by TASTO_AUDIO_DEVICE ("default" when unset), opened at the first
// signal where it can be, else a silent speaker.
std::unique_ptr<Speaker> openSpeaker(Clock& clock);

}  // namespace tasto
