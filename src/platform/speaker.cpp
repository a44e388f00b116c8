#include "platform/speaker.h"

namespace tasto {

void SilentSpeaker::play(std::span<const ToneStep> steps) {
    unsigned total = 0;
    for (const ToneStep& step : steps) total += step.ms;
    clock_.sleepFor(Milliseconds(total));
}

std::unique_ptr<Speaker> openSpeaker(Clock& clock) { return std::make_unique<SilentSpeaker>(clock); }

}  // namespace tasto
