#include "journal/key_names.h"

#include <array>
#include <string_view>

#include "dos/cp852.h"
#include "journal/character_stats_codec.h"

namespace tasto {

namespace {

struct NamedKey {
    char32_t key;
    std::string_view name;
};

constexpr char32_t extended(unsigned scanCode) {
    return storedExtendedKeyBase + scanCode;
}

// Codes 8, 9 and 13 are also Ctrl+H, Ctrl+I and Ctrl+M; the name on the key is the one
// a learner pressed, the first in the table wins.
constexpr auto namedKeys = std::to_array<NamedKey>({
    {U' ', "Space"},
    {8, "Backspace"},
    {9, "Tab"},
    {13, "Enter"},
    {27, "Esc"},
    {extended(59), "F1"},
    {extended(60), "F2"},
    {extended(61), "F3"},
    {extended(62), "F4"},
    {extended(63), "F5"},
    {extended(64), "F6"},
    {extended(65), "F7"},
    {extended(66), "F8"},
    {extended(67), "F9"},
    {extended(68), "F10"},
    {extended(133), "F11"},
    {extended(134), "F12"},
    {extended(71), "Home"},
    {extended(72), "Up"},
    {extended(73), "PgUp"},
    {extended(75), "Left"},
    {extended(77), "Right"},
    {extended(79), "End"},
    {extended(80), "Down"},
    {extended(81), "PgDn"},
    {extended(82), "Ins"},
    {extended(83), "Del"},
});

// The Alt chords' scan codes, as a DOS keyboard gave them.
struct AltRow {
    unsigned firstScanCode;
    std::string_view keys;
};
constexpr auto altRows = std::to_array<AltRow>({
    {16, "QWERTYUIOP"},
    {30, "ASDFGHJKL"},
    {44, "ZXCVBNM"},
    {120, "1234567890-="},
});

}  // namespace

std::string keyName(char32_t key) {
    for (const NamedKey& named : namedKeys)
        if (named.key == key) return std::string(named.name);
    if (key >= 1 && key <= 26) return "Ctrl+" + std::string(1, static_cast<char>('A' + key - 1));
    if (key < 32) return "code " + std::to_string(key);
    if (key >= storedExtendedKeyBase) {
        unsigned scanCode = key - storedExtendedKeyBase;
        for (const AltRow& row : altRows)
            if (scanCode >= row.firstScanCode && scanCode < row.firstScanCode + row.keys.size())
                return "Alt+" + std::string(1, row.keys[scanCode - row.firstScanCode]);
        return "Ext+" + std::to_string(scanCode);
    }
    std::string utf8;
    appendUtf8(utf8, key);
    return utf8;
}

}  // namespace tasto
