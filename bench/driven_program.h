#pragma once
// A program of the table started on a pseudo-terminal of its own, in a fresh working
// directory, and driven as a person would: a key, then the program's answer, read
// through a terminal emulator.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "subjects.h"

namespace tasto::bench {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

struct KeyAnswer {
    // Whether anything came before the next key: a key that changes nothing on the screen,
    // a blank typed over a blank, may rightly be answered by nothing.
    bool answered;
    microseconds latency;  // from the key to the answer's first byte
    std::size_t bytes;     // all the program wrote until the next key
};

class DrivenProgram {
public:
    // Starts the program and waits for its first screen.
    DrivenProgram(const Subject& subject, std::vector<std::string> environment = {});

    // False, with `failure` set, once anything went wrong: the first screen never came, a
    // screen a step leads to never showed, the echo showed other keys.
    bool healthy() const { return !failure; }
    // From the start of the program to its whole first screen.
    microseconds firstScreen() const { return firstScreen_; }

    // Takes each step, waiting for its screen; false, with `failure` set, when one never
    // showed.
    bool follow(const Way& way);
    // Types the keys the screen expects, one for each gap, each answer given to
    // `onAnswer`; false, with `failure` set, when the echo shows other keys.
    bool typeExpectedKeys(const std::vector<milliseconds>& gaps,
                          const std::function<void(const KeyAnswer&)>& onAnswer);
    // Takes what the program writes for the duration.
    void idle(milliseconds duration) { run_.pump(duration); }
    // Takes what the program writes until it has been quiet a while.
    void settle() { run_.settle(milliseconds(100)); }

    microseconds cpuTime() const;
    // The largest resident set the program has had so far, in bytes.
    double peakMemory() const;

    test::PtySession& session() { return run_; }

    std::optional<std::string> failure;

private:
    // Sends the key, takes the answer and whatever else comes until `gap` after the key.
    KeyAnswer type(const std::string& key, milliseconds gap);
    void fail(const std::string& what);

    test::WorkingDirectory dir_;
    const Subject& subject_;
    Clock::time_point startedAt_;
    test::PtySession run_;
    microseconds firstScreen_{0};
};

}  // namespace tasto::bench
