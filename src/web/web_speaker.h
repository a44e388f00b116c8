#pragma once
// The speaker of the browser edition: the signals rendered by the program's own synthesiser
// and played through the page's Web Audio. A page may sound only after the user's first
// key; until then the signals keep their timing in silence.

#include "dos/devices.h"

namespace tasto {

class WebSpeaker final : public Speaker {
public:
    explicit WebSpeaker(Clock& clock) : clock_(clock) {}
    void play(std::span<const ToneStep> steps) override;

private:
    Clock& clock_;
};

}  // namespace tasto
