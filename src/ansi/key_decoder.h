#pragma once
// Bytes from the terminal into DOS key codes: typed UTF-8 characters into CP852, the
// escape sequences of xterm-like terminals, tmux and screen, rxvt and the Linux console
// into extended keys (0, then the scan code), and Alt chords into the extended keys DOS
// made of them. Pure: the caller reads the bytes and keeps the time, since a lone Escape
// is told from the start of a sequence only by the pause after it.
//
// Escape and a key in one read are an Alt chord: a terminal sends the two in one write. An
// Escape that ends a read is the Escape key whatever the next read brings, however soon,
// since a person's keys come a read each; only a sequence goes on from it into the next
// read, as the reads may cut one anywhere.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tasto {

class KeyDecoder {
public:
    // Takes the bytes of one read and appends the codes of the keys they complete. Bytes
    // that may begin a longer sequence, character or chord are kept for the next call.
    void feed(std::string_view bytes, std::vector<uint8_t>& codes);

    // True while kept bytes wait for the rest of a sequence, character or chord.
    bool pending() const { return !kept_.empty() || skippingOverlong_; }

    // No more bytes came in time: a lone Escape is the Escape key, Escape and '[' or 'O'
    // from one read an Alt chord, anything else unfinished is dropped, since half a
    // sequence is no key.
    void finish(std::vector<uint8_t>& codes);

private:
    // Decodes the keys that `input` completes, the kept bytes or a read's own; returns how
    // many bytes they took.
    std::size_t decode(std::string_view input, std::vector<uint8_t>& codes, bool atPause);

    std::string kept_;
    // Where in kept_ an Escape stands that was the last byte of its read; npos for none.
    std::size_t escapeEndingRead_ = std::string::npos;
    bool skippingOverlong_ = false;
};

}  // namespace tasto
