#include "journal/key_names.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "dos/cp852.h"
#include "dos/keys.h"
#include "journal/character_stats_codec.h"
#include "journal/shown_text.h"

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
    {key::space, "Space"},
    {key::backspace, "Backspace"},
    {key::tab, "Tab"},
    {key::enter, "Enter"},
    {key::escape, "Esc"},
    {extended(key::f1), "F1"},
    {extended(key::f1 + 1), "F2"},
    {extended(key::f1 + 2), "F3"},
    {extended(key::f1 + 3), "F4"},
    {extended(key::f1 + 4), "F5"},
    {extended(key::f1 + 5), "F6"},
    {extended(key::f1 + 6), "F7"},
    {extended(key::f1 + 7), "F8"},
    {extended(key::f1 + 8), "F9"},
    {extended(key::f10), "F10"},
    {extended(key::f11), "F11"},
    {extended(key::f12), "F12"},
    {extended(key::home), "Home"},
    {extended(key::up), "Up"},
    {extended(key::pageUp), "PgUp"},
    {extended(key::left), "Left"},
    {extended(key::right), "Right"},
    {extended(key::end), "End"},
    {extended(key::down), "Down"},
    {extended(key::pageDown), "PgDn"},
    {extended(key::insert), "Ins"},
    {extended(key::del), "Del"},
});

}  // namespace

std::string keyName(char32_t key) {
    for (const NamedKey& named : namedKeys)
        if (named.key == key) return std::string(named.name);
    if (key >= 1 && key <= 26) return "Ctrl+" + std::string(1, static_cast<char>('A' + key - 1));
    if (key < 32) return "code " + std::to_string(key);
    if (key >= storedExtendedKeyBase) {
        unsigned scanCode = key - storedExtendedKeyBase;
        if (std::optional<char> typed = key::altKeyOf(scanCode))
            return "Alt+" +
                   std::string(1, static_cast<char>(key::upperCase(static_cast<uint8_t>(*typed))));
        return "Ext+" + std::to_string(scanCode);
    }
    // A character that is no glyph of one column, from a journal made elsewhere, by its
    // number: the report's columns and the terminal stay as they are.
    if (!printableCharacter(key) || columnsOf(key) != 1) {
        char number[16];
        std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(key));
        return number;
    }
    std::string utf8;
    appendUtf8(utf8, key);
    return utf8;
}

}  // namespace tasto
