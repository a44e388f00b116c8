#pragma once
// A program run for a moment, apart from the terminal: in a process group of its own, so
// that the terminal's signals (Ctrl+C, a hang-up) do not stop it halfway, with its input
// given and its output and errors both read through one pipe, so that it never writes on
// the terminal. The caller never waits longer than it allows: a program that takes longer
// is killed.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tasto {

struct ShortRun {
    // The system's error number where the program could not be started, else 0.
    int startError = 0;
    bool timedOut = false;
    // As waitpid gives it, once it has ended.
    int status = 0;
    // Its standard output and error as they came, up to a limit.
    std::string output;
};

// Runs `program` (a path; PATH is not searched) with `arguments` after its name, in the
// working directory and environment of this one.
ShortRun runShortProcess(const std::string& program, const std::vector<std::string>& arguments,
                         std::span<const uint8_t> input, std::chrono::milliseconds limit);

// True for a program that ended of itself with status 0.
bool endedWell(int status);

}  // namespace tasto
