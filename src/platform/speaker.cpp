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

std::unique_ptr<Speaker> openSpeaker(Clock& clock) {
    const char* named = std::getenv("TASTO_AUDIO_DEVICE");
    std::string device = named && *named ? named : "default";
    if (const AlsaLibrary* alsa = systemAlsaLibrary())
        if (auto speaker = AlsaSpeaker::open(*alsa, device, clock)) return speaker;
    return std::make_unique<SilentSpeaker>(clock);
}

}  // namespace tasto
