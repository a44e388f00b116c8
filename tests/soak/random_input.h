#pragma once
// Random input of the kinds a terminal passes on: keys typed, the escape sequences of
// special keys (whole, cut short and overlong), fragments of UTF-8, bursts of everything
// at once and pastes of text. One seed gives one stream of choices.

#include <cstdint>
#include <random>
#include <string>

namespace tasto::soak {

class RandomInput {
public:
    explicit RandomInput(std::uint64_t seed) : engine_(seed) {}

    // A number from 0 to n - 1, or true with the given chance.
    int below(int n);
    bool chance(double p);

    // One key as a terminal sends it: a letter, digit or sign, a Croatian letter in UTF-8,
    // Space, Enter, Backspace, Tab or another control byte.
    std::string key();
    // The whole sequence a terminal sends for a special key: arrows, editing keys, function
    // keys, with and without modifiers, in the forms of xterm, rxvt and the Linux console.
    std::string sequence();
    // A sequence cut short, as when a terminal's write is split.
    std::string cutSequence();
    // A sequence far longer than any key's, or one no key has.
    std::string overlongSequence();
    // Bytes of UTF-8 that do not form one whole character: a lead byte alone, continuation
    // bytes alone, overlong and surrogate forms, bytes UTF-8 never uses.
    std::string utf8Fragment();
    // About `bytes` bytes of all of the above at once.
    std::string burst(std::size_t bytes);
    // About `bytes` bytes of text with line ends, as a paste of a document.
    std::string paste(std::size_t bytes);

private:
    std::mt19937_64 engine_;
};

// The bytes without the keys the soak keeps to itself: Ctrl+C and I (the main menu's exit)
// would end the program, Ctrl+Z would stop it, and Z would switch the signals on, which
// make every wrong key of a flood a wait of 400 ms.
std::string withoutReservedKeys(std::string bytes);

}  // namespace tasto::soak
