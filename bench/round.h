#pragma once
// One round of one program: started, left waiting on its menu, then typed at a person's
// pace. Every program of a round types with the same gaps between keys.

#include <optional>
#include <string>
#include <vector>

#include "driven_program.h"

namespace tasto::bench {

struct RoundFigures {
    double bytesPerKey;  // median over the keys
    double cpuPerKey;    // microseconds, over the whole typing
    double latency;      // microseconds from a key to the answer's first byte, median
    double firstScreen;  // milliseconds
    double menuMemory;   // megabytes, the largest resident set until the menu waits
    double peakMemory;   // megabytes, the largest of the whole round
    double idleCpu;      // microseconds a second, on the menu
};

// A gap of 80 to 100 ms after each key, the same for every program given the same seed.
std::vector<milliseconds> humanPace(unsigned seed, int keys);

// The figures, or nullopt with `failure` set.
std::optional<RoundFigures> measureRound(const Subject& subject,
                                         const std::vector<milliseconds>& gaps,
                                         std::string& failure);

}  // namespace tasto::bench
