#pragma once
// Devices for driving the console directly, without running the program: the scripted
// terminal fed from a queue of key codes, a clock that moves only by sleeping, and a
// speaker that notes what it played.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/cp852.h"
#include "dos/devices.h"
#include "dos/text_screen.h"
#include "platform/posix_files.h"
#include "support/scripted_terminal.h"

namespace tasto::test {

// Thrown when the console waits for a key that the test never queued: the test fails at
// once, showing the screen that waited, where it would otherwise wait for ever.
struct OutOfKeys : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct QueuedDevices final : Speaker, Clock {
    QueuedDevices() {
        // A look at the keyboard finds nothing when the queue is empty; a wait on it means
        // the test's keys have run out.
        terminal.atRead = [this](std::optional<Milliseconds> timeout) {
            if (keys.empty()) {
                if (timeout && timeout->count() == 0) return;
                throw OutOfKeys("the screen waits for a key the test did not queue:\n" +
                                shownRows());
            }
            terminal.batches.push_back({keys.front()});
            keys.pop_front();
        };
    }
    QueuedDevices(const QueuedDevices&) = delete;
    QueuedDevices& operator=(const QueuedDevices&) = delete;

    std::deque<uint8_t> keys;
    std::vector<ToneStep> played;
    long elapsedMs = 0;
    ScriptedTerminal terminal;

    void play(std::span<const ToneStep> steps) override {
        played.insert(played.end(), steps.begin(), steps.end());
        for (const ToneStep& s : steps) elapsedMs += s.ms;
    }
    TimeOfDay now() override {
        long s = elapsedMs / 1000;
        return {static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60), static_cast<int>(elapsedMs / 10 % 100)};
    }
    void sleepFor(Milliseconds d) override { elapsedMs += d.count(); }
    Milliseconds monotonic() override { return Milliseconds(elapsedMs); }
    PosixFiles files;
    Devices devices() { return {terminal, *this, *this, files}; }

    // The screen last presented, a line a row, trailing blanks dropped.
    std::string shownRows() const {
        std::string rows;
        for (int row = 1; row <= TextScreen::rows; ++row) {
            std::string codes;
            for (int column = 1; column <= TextScreen::columns; ++column)
                codes += static_cast<char>(terminal.shown.cell(column, row).code);
            codes.erase(codes.find_last_not_of(' ') + 1);
            rows += cp852ToUtf8(codes) + "\n";
        }
        return rows;
    }
};

}  // namespace tasto::test
