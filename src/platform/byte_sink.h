#pragma once
// The bytes of one frame, gathered and then written to the terminal in one go. The
// buffer is kept from frame to frame, so a frame costs no allocation once the largest
// has been sent.

#include <string>

namespace tasto {

class ByteSink {
public:
    explicit ByteSink(int descriptor) : descriptor_(descriptor) {}

    // Where the next frame's bytes go.
    std::string& bytes() { return pending_; }
    // Writes what was gathered, all of it, waiting where the terminal is slow; ends the
    // program (ProgramEnd) when the terminal is gone.
    void flush();

private:
    int descriptor_;
    std::string pending_;
};

}  // namespace tasto
