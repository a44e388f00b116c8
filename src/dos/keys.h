#pragma once
// DOS key codes as the console delivers them. An extended key arrives as extendedKey
// and then its scan code.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tasto::key {

inline constexpr uint8_t extendedKey = 0;
inline constexpr uint8_t backspace = 8;
inline constexpr uint8_t tab = 9;
inline constexpr uint8_t enter = 13;
inline constexpr uint8_t escape = 27;
inline constexpr uint8_t space = 32;

// Second codes of extended keys.
inline constexpr uint8_t f1 = 59;
inline constexpr uint8_t f10 = 68;
inline constexpr uint8_t f11 = 133;
inline constexpr uint8_t f12 = 134;
inline constexpr uint8_t home = 71;
inline constexpr uint8_t up = 72;
inline constexpr uint8_t pageUp = 73;
inline constexpr uint8_t left = 75;
inline constexpr uint8_t right = 77;
inline constexpr uint8_t end = 79;
inline constexpr uint8_t down = 80;
inline constexpr uint8_t pageDown = 81;
inline constexpr uint8_t insert = 82;
inline constexpr uint8_t del = 83;
// Alt with any key but a letter, a digit, - and =. DOS gave some of them codes that screens
// act on (Alt+] gave 27, the code of Escape), so all of them get this one, which none does.
inline constexpr uint8_t otherAltChord = 2;

// Alt with a letter or digit: DOS gave the key's scan code, counted along its keyboard row,
// for the digit row codes of their own from 120. Shift does not change them.
struct AltRow {
    std::string_view keys;
    uint8_t firstCode;
};
inline constexpr AltRow altRows[] = {
    {"qwertyuiop", 16},
    {"asdfghjkl", 30},
    {"zxcvbnm", 44},
    {"1234567890-=", 120},
};

// The second code of Alt with the typed character, either case.
constexpr uint8_t altScanCode(char typed) {
    char c = typed >= 'A' && typed <= 'Z' ? static_cast<char>(typed - 'A' + 'a') : typed;
    for (const AltRow& row : altRows)
        if (std::size_t at = row.keys.find(c); at != std::string_view::npos)
            return static_cast<uint8_t>(row.firstCode + at);
    return otherAltChord;
}

// The key, in lower case, whose Alt chord gives the second code; none for other codes.
constexpr std::optional<char> altKeyOf(unsigned scanCode) {
    for (const AltRow& row : altRows)
        if (scanCode >= row.firstCode && scanCode < row.firstCode + row.keys.size())
            return row.keys[scanCode - row.firstCode];
    return std::nullopt;
}

// Only a to z change; every other code stays as it is.
constexpr uint8_t upperCase(uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 32) : code;
}

}  // namespace tasto::key
