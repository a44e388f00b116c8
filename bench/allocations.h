#pragma once
// Heap allocations counted key by key: the program runs with a counting library
// preloaded (allocation_counter.cpp), which counts into a word of a file that the bench
// maps too.

#include <optional>
#include <string>
#include <vector>

#include "driven_program.h"

namespace tasto::bench {

// Heap allocations made for each key once the typing has run a while, the keys before
// `steadyFrom` left out; nullopt with `failure` set. The program runs with the counter
// preloaded, so nothing else is measured in this run.
std::optional<std::vector<double>> allocationsPerKey(const Subject& subject,
                                                     const std::vector<milliseconds>& gaps,
                                                     int steadyFrom, std::string& failure);

}  // namespace tasto::bench
