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
// Shift+Tab.
inline constexpr uint8_t backTab = 15;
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

// Modifiers held with a function or editing key, as bits; the terminal's sequences number
// them so (their modifier parameter less one), and the page hands them over so.
inline constexpr unsigned shiftHeld = 1;
inline constexpr unsigned altHeld = 2;
inline constexpr unsigned ctrlHeld = 4;
// xterm's Meta, which a terminal sends where it is asked to tell Alt from Meta: taken for Alt.
inline constexpr unsigned metaHeld = 8;

// The second codes the PC keyboard BIOS gave a function or editing key alone and with
// Shift, Ctrl or Alt held. The editing keys had no code of their own with Shift: they gave
// the plain key's.
struct ModifiedKey {
    uint8_t plain, shift, ctrl, alt;
};
inline constexpr ModifiedKey modifiedKeys[] = {
    {f1, 84, 94, 104},          {f1 + 1, 85, 95, 105},
    {f1 + 2, 86, 96, 106},      {f1 + 3, 87, 97, 107},
    {f1 + 4, 88, 98, 108},      {f1 + 5, 89, 99, 109},
    {f1 + 6, 90, 100, 110},     {f1 + 7, 91, 101, 111},
    {f1 + 8, 92, 102, 112},     {f10, 93, 103, 113},
    {f11, 135, 137, 139},       {f12, 136, 138, 140},
    {home, home, 119, 151},     {up, up, 141, 152},
    {pageUp, pageUp, 132, 153}, {left, left, 115, 155},
    {right, right, 116, 157},   {end, end, 117, 159},
    {down, down, 145, 160},     {pageDown, pageDown, 118, 161},
    {insert, insert, 146, 162}, {del, del, 147, 163},
};

// The second code of a function or editing key with the modifiers held. Of several, Alt
// counts before Ctrl and Ctrl before Shift, as the BIOS tested them.
constexpr uint8_t withModifiers(uint8_t plain, unsigned held) {
    for (const ModifiedKey& k : modifiedKeys) {
        if (k.plain != plain) continue;
        if (held & (altHeld | metaHeld)) return k.alt;
        if (held & ctrlHeld) return k.ctrl;
        if (held & shiftHeld) return k.shift;
        return plain;
    }
    return plain;
}

// Every second code a backend delivers after extendedKey, for the checks of the screens
// that act on them.
constexpr bool isExtendedCode(unsigned code) {
    if (code == otherAltChord || code == backTab || altKeyOf(code)) return true;
    for (const ModifiedKey& k : modifiedKeys)
        if (code == k.plain || code == k.shift || code == k.ctrl || code == k.alt) return true;
    return false;
}

// Only a to z change; every other code stays as it is.
constexpr uint8_t upperCase(uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 32) : code;
}

}  // namespace tasto::key
