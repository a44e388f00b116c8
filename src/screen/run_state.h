#pragma once
// What lives for one run and no longer: the two switches, the colours in force, the error
// tally, the state of the deal generator and the password in force. The console binding
// that runTasto makes holds the one RunState, fresh for every run, so two starts in one
// process are two identical runs; the screens reach it through runState() (console.h).
// Nothing of it is stored.

#include <array>
#include <cstdint>

#include "dos/colours.h"
#include "dos/cp852.h"

namespace tasto {

// The two switches of the Stanje box.
struct Settings {
    bool soundSignalsOn = true;
    bool speedMeterOn = true;
};

// The colour scheme in force: scheme 1 until the N key of the menu moves on.
struct ColourState {
    int16_t schemeNumber = 1;
    uint8_t textColour = colour::white;
    uint8_t accentColour = colour::yellow;
    uint8_t backgroundColour = colour::blue;
    friend bool operator==(const ColourState&, const ColourState&) = default;
};

// The errors of the run, each charged to the character that should have been typed.
struct ErrorTally {
    static constexpr int firstCode = 30;
    static constexpr uint8_t maximumCount = 30;

    // Errors charged to codes 30 to 255, each 0 to 30.
    std::array<uint8_t, 256 - firstCode> counts{};
    // True while nothing has been charged since start-up or the last clearing. It is not
    // derived from the counts: an error at a blank clears it although the tally screen
    // lists no count for the blank.
    bool noErrorData = true;

    // The count of a code; codes below 30 have none and read 0.
    uint8_t count(uint8_t code) const { return code < firstCode ? 0 : counts[code - firstCode]; }
};

// The password the start-up gate found in force, or the one the password screen set.
struct PasswordInForce {
    // Never cleared during a run.
    bool isSet = false;
    // The stored password as the gate decoded it, twelve characters; empty without one.
    Text stored;
};

struct RunState {
    Settings settings;
    ColourState colours;
    ErrorTally errorTally;
    // The generator behind every deal; 0 at the start, moved only by randomBelow.
    uint32_t randomSeed = 0;
    PasswordInForce password;
};

}  // namespace tasto
