#pragma once
// The devices under the emulated console: the only seams between the program and the
// operating system. The real ones live in the backends; the tests script their own.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "dos/files.h"

namespace tasto {

class TextScreen;

using Milliseconds = std::chrono::milliseconds;

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// One step of a speaker signal: a tone of `hz`, or silence when `hz` is 0.
struct ToneStep {
    unsigned hz;
    unsigned ms;
    friend bool operator==(const ToneStep&, const ToneStep&) = default;
};

class Terminal {
public:
    virtual ~Terminal() = default;
    // Shows the screen model; only what changed since the last frame need be sent.
    virtual void present(const TextScreen& screen) = 0;
    // The next key as a DOS code (an extended key as 0, then its scan code on the next
    // call). Waits at most `timeout` when one is given, else until a key comes.
    virtual std::optional<uint8_t> readKey(std::optional<Milliseconds> timeout) = 0;
    // Rings the terminal's bell (code 7 written to the screen).
    virtual void ringBell() = 0;
    // Whether frames from now on show the cursor where the screen has it: while a line is
    // typed in, so the user sees where the next character goes.
    virtual void showCursor(bool shown) { (void)shown; }
};

class Speaker {
public:
    virtual ~Speaker() = default;
    // Sounds the steps one after the other and returns when they have had their time;
    // keys typed meanwhile stay buffered.
    virtual void play(std::span<const ToneStep> steps) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() = 0;
    virtual void sleepFor(Milliseconds duration) = 0;
};

struct Devices {
    Terminal& terminal;
    Speaker& speaker;
    Clock& clock;
    FileServices& files;
};

}  // namespace tasto
