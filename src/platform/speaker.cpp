#include "platform/speaker.h"

#include <cstdlib>
#include <string>

#include "platform/alsa_library.h"
#include "platform/alsa_speaker.h"

namespace tasto {

void SilentSpeaker::play(std::span<const ToneStep> steps) {
    unsigned total = 0;
    for (const ToneStep& step : steps) total += step.ms;
    clock_.sleepFor(Milliseconds(total));
}

void LazySpeaker::play(std::span<const ToneStep> steps) {
    if (!opened_) {
        opened_ = open_();
        if (!opened_) opened_ = std::make_unique<SilentSpeaker>(clock_);
        open_ = nullptr;
    }
    opened_->play(steps);
}

std::unique_ptr<Speaker> openSpeaker(Clock& clock) {
    const char* named = std::getenv("TASTO_AUDIO_DEVICE");
    std::string device = named && *named ? named : "default";
    return std::make_unique<LazySpeaker>(clock, [device, &clock]() -> std::unique_ptr<Speaker> {
        const AlsaLibrary* alsa = systemAlsaLibrary();
        if (alsa == nullptr) return nullptr;
        return AlsaSpeaker::open(*alsa, device, clock);
    });
}

}  // namespace tasto
