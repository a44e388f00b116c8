#pragma once
// Bytes from the terminal into DOS key codes: typed UTF-8 characters into CP852, and the
// escape sequences of xterm-like terminals, tmux and screen, rxvt and the Linux console
// into extended keys (0, then the scan code). Pure: the caller reads the bytes and keeps
// the time, since a lone Escape is told from the start of a sequence only by the pause
// after it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tasto {

class KeyDecoder {
public:
    // Appends the codes of the keys the bytes complete. Bytes that may begin a longer
    // sequence or character are kept for the next call.
    void feed(std::string_view bytes, std::vector<uint8_t>& codes);

    // True while kept bytes wait for the rest of a sequence or character.
    bool pending() const { return !kept_.empty() || skippingOverlong_; }

    // No more bytes came in time: a lone Escape is the Escape key, anything else unfinished
    // is dropped, since half a sequence is no key.
    void finish(std::vector<uint8_t>& codes);

private:
    std::string kept_;
    bool skippingOverlong_ = false;
};

}  // namespace tasto
