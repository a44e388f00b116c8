#pragma once
// Devices for driving the console directly, without running the program: a queue of key
// codes, a clock that moves only by sleeping, and a speaker that notes what it played.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/cp852.h"
#include "dos/devices.h"
#include "dos/text_screen.h"
#include "platform/posix_files.h"

namespace tasto::test {

// Thrown when the console waits for a key that the test never queued: the test fails at
// once, showing the screen that waited, where it would otherwise wait for ever.
struct OutOfKeys : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct QueuedDevices final : Terminal, Speaker, Clock {
    std::deque<uint8_t> keys;
    std::vector<ToneStep> played;
    long elapsedMs = 0;
    int presents = 0;
    TextScreen shown;

    TerminalSize size() override { return {}; }
    bool takeChange() override { return false; }
    void present(const Frame& frame) override {
        ++presents;
        shown = frame.screen;
    }
    void showNotice(std::string_view) override {}
    void clear() override {}
    void ringBell() override {}
    // A look at the keyboard finds nothing when the queue is empty; a wait on it means the
    // test's keys have run out.
    void readKeys(std::optional<Milliseconds> timeout, std::vector<uint8_t>& codes) override {
        if (keys.empty()) {
            if (timeout && timeout->count() == 0) return;
            throw OutOfKeys("the screen waits for a key the test did not queue:\n" + shownRows());
        }
        codes.push_back(keys.front());
        keys.pop_front();
    }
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
    Devices devices() { return {*this, *this, *this, files}; }

    // The screen last presented, a line a row, trailing blanks dropped.
    std::string shownRows() const {
        std::string rows;
        for (int row = 1; row <= TextScreen::rows; ++row) {
            std::string codes;
            for (int column = 1; column <= TextScreen::columns; ++column)
                codes += static_cast<char>(shown.cell(column, row).code);
            codes.erase(codes.find_last_not_of(' ') + 1);
            rows += cp852ToUtf8(codes) + "\n";
        }
        return rows;
    }
};

}  // namespace tasto::test
