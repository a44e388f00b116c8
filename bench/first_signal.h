#pragma once
// How soon TASTO's signals reach the sound device: its error signal, the first of the run
// and a later one, from the wrong key to the first samples written. The device is ALSA's
// file plugin writing into a FIFO the benchmark reads, so the moment the program writes
// its first samples is the moment they arrive.

#include <optional>
#include <string>

namespace tasto::bench {

struct SignalFigures {
    double firstScreen;  // milliseconds, with a sound device that opens
    double firstSignal;  // milliseconds from the key to the first samples
    double laterSignal;
    double peakMemory;  // megabytes, once both have sounded
};

std::optional<SignalFigures> measureSignals(std::string& failure);

}  // namespace tasto::bench
