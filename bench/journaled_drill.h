#pragma once
// TASTO's character drill typed to its end with the journal on: its results shown, the
// exercise written to a journal of its own by the journal's program, and the menu back.

#include <optional>
#include <string>

namespace tasto::bench {

struct JournaledDrill {
    // The largest resident set of the tutor's own process over the whole run, in
    // megabytes, once the journal holds the exercise.
    double tutorPeak = 0;
    // The journal's program that wrote it: its own largest resident set in megabytes, and
    // how long it lived, in milliseconds.
    double programPeak = 0;
    double programLife = 0;
};

// Nullopt with `failure` set.
std::optional<JournaledDrill> journaledDrill(std::string& failure);

}  // namespace tasto::bench
