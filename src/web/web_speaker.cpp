#include "web/web_speaker.h"

#include <emscripten.h>

#include <vector>

#include "dos/tone_synth.h"

namespace tasto {

namespace {

// clang-format off
// Samples per second of the page's audio output; 0 while it may not sound.
EM_JS(int, webAudioSampleRate, (), {
    return Module.page.audioSampleRate();
});
EM_JS(void, webPlaySamples, (const int16_t* samples, int count), {
    Module.page.playSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
});
// clang-format on

}  // namespace

// The wait is the clock's, not the audio's, so a signal lasts as long with sound as without.
void WebSpeaker::play(std::span<const ToneStep> steps) {
    unsigned total = 0;
    for (const ToneStep& step : steps) total += step.ms;
    if (int rate = webAudioSampleRate(); rate > 0) {
        std::vector<int16_t> samples = renderTones(steps, static_cast<unsigned>(rate));
        webPlaySamples(samples.data(), static_cast<int>(samples.size()));
    }
    clock_.sleepFor(Milliseconds(total));
}

}  // namespace tasto
