#include "journal/key_names.h"

#include <gtest/gtest.h>

#include "journal/character_stats_codec.h"

namespace tasto {
namespace {

// Control codes by the key a learner pressed: Ctrl and the letter, or the key's own name
// where it has one; what is no glyph of one column by its number, so that nothing from a
// journal moves the terminal or the report's columns.
TEST(KeyNames, NameEveryKeyAsTheLearnerPressedIt) {
    struct Case {
        char32_t key;
        std::string name;
    };
    const Case cases[] = {
        {1, "Ctrl+A"},
        {2, "Ctrl+B"},
        {7, "Ctrl+G"},
        {8, "Backspace"},
        {9, "Tab"},
        {10, "Ctrl+J"},
        {13, "Enter"},
        {26, "Ctrl+Z"},
        {27, "Esc"},
        {0, "code 0"},
        {28, "code 28"},
        {31, "code 31"},
        {' ', "Space"},
        {'a', "a"},
        {U'č', "č"},
        {0x7F, "U+007F"},
        {0x9B, "U+009B"},
        {0x0301, "U+0301"},  // a combining accent, no column of its own
        {0x4E00, "U+4E00"},  // two columns wide
        {0xFFFE, "U+FFFE"},
        {storedExtendedKeyBase + 75, "Left"},
        {storedExtendedKeyBase + 0x3B, "F1"},
        {storedExtendedKeyBase + 0x1E, "Alt+A"},
        {storedExtendedKeyBase + 200, "Ext+200"},
    };
    for (const Case& c : cases) EXPECT_EQ(keyName(c.key), c.name) << static_cast<uint32_t>(c.key);
}

}  // namespace
}  // namespace tasto
