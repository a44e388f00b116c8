#pragma once
// Devices for driving the console directly, without running the program: a queue of key
// codes, a clock that moves only by sleeping, and a speaker that notes what it played.

#include <deque>
#include <vector>

#include "dos/devices.h"
#include "platform/posix_files.h"

namespace tasto::test {

struct QueuedDevices final : Terminal, Speaker, Clock {
    std::deque<uint8_t> keys;
    std::vector<ToneStep> played;
    long elapsedMs = 0;
    int presents = 0;

    TerminalSize size() override { return {}; }
    bool takeChange() override { return false; }
    void present(const Frame&) override { ++presents; }
    void showNotice(std::string_view) override {}
    void clear() override {}
    void ringBell() override {}
    void readKeys(std::optional<Milliseconds>, std::vector<uint8_t>& codes) override {
        if (keys.empty()) return;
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
    PosixFiles files;
    Devices devices() { return {*this, *this, *this, files}; }
};

}  // namespace tasto::test
