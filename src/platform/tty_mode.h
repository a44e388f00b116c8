#pragma once
// Standard input in raw mode for as long as the object lives, and the signals a terminal
// program answers. The terminal is given back as it was found, with the keys still queued
// discarded, on every way out: the destructor, a signal that ends the program, a crash.
// A stop gives it back for as long as the program is stopped. Keys arrive as bytes with
// their DOS meaning: Ctrl+C, Ctrl+Z and the like are not turned into signals.

#include <string_view>

namespace tasto {

class TtyMode {
public:
    // Ends the program (ProgramEnd) when standard input is not a terminal.
    TtyMode();
    ~TtyMode();
    TtyMode(const TtyMode&) = delete;
    TtyMode& operator=(const TtyMode&) = delete;

    // The bytes that hand the screen back to the shell (plain colours, the cursor shown
    // where the prompt belongs), written on every way out. Kept ready for a signal at any
    // moment; at most 63 bytes.
    void setWayOut(std::string_view bytes);

    // Readable when a signal has come, so that a wait on the keyboard wakes for it.
    int wakeDescriptor() const;
    // Empties it once the wait has woken.
    void drainWake();

    // The signal that asked the program to end, or 0. A second one ends it at once.
    int endSignal() const;
    // True, once, after the terminal was resized.
    bool takeResize();
    // True, once, after a stop was asked for from outside (SIGTSTP).
    bool takeStopRequest();
    // True, once, after the program went on from a stop it did not make itself: the
    // terminal is raw again, and what it shows may be gone.
    bool takeContinued();

    // Gives the terminal back and stops, as Ctrl+Z stops a program in a cooked terminal:
    // the whole process group, or only this process when the stop came from outside.
    // Returns once the program goes on, the terminal raw again.
    void suspend(bool wholeGroup);
};

}  // namespace tasto
