#include "journal/character_stats_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal_fixtures.h"

namespace tasto {
namespace {

std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

TEST(CharacterStatsCodec, KeepsEveryFigureInUnicode) {
    std::vector<CharacterRecord> characters = {
        {test::codeOf("ž"_cp),
         3,
         2,
         200,
         70'000,
         {{27, 1}, {'z', 150}, {test::codeOf("Ž"_cp), 49}}},
        {'a', 1, 1, 0, 400, {}},
        {test::codeOf("đ"_cp), 2, 2, 1, 1300, {{extendedKeyBase + 72, 1}}},
    };
    StoredCharacters stored;
    ASSERT_TRUE(decodeCharacters(encodeCharacters(characters), stored));
    ASSERT_EQ(stored.characters.size(), 3u);
    EXPECT_EQ(stored.characters[0].character, U'a');
    EXPECT_EQ(stored.characters[1].character, U'đ');
    EXPECT_EQ(stored.typedInstead(stored.characters[1])[0].key, storedExtendedKeyBase + 72);
    const StoredCharacter& z = stored.characters[2];
    EXPECT_EQ(z.character, U'ž');
    EXPECT_EQ(z.expected, 3);
    EXPECT_EQ(z.typedRight, 2);
    EXPECT_EQ(z.missed, 200);
    EXPECT_EQ(z.msToTypeRight, 70'000);
    auto typed = stored.typedInstead(z);
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].key, U'\x1b');
    EXPECT_EQ(typed[1].key, U'z');
    EXPECT_EQ(typed[1].count, 150);
    EXPECT_EQ(typed[2].key, U'Ž');
}

TEST(CharacterStatsCodec, RefusesBlobsOfAnyOtherForm) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut short", bytesOf({'a', 1, 1, 0})},
        {"cut inside a number", bytesOf({'a', 1, 1, 0, 0x90})},
        {"a pair missing", bytesOf({'a', 1, 1, 1, 5, 1})},
        {"a number spelled long", bytesOf({'a', 0x81, 0x00, 1, 0, 5, 0})},
        {"a number spelled past 64 bits",
         bytesOf({'a', 1, 1, 0, 5, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7a})},
        {"characters out of order", bytesOf({'b', 1, 1, 0, 5, 0, 'a', 1, 1, 0, 5, 0})},
        {"a character twice", bytesOf({'a', 1, 1, 0, 5, 0, 'a', 1, 1, 0, 5, 0})},
        {"typed right more often than expected", bytesOf({'a', 1, 2, 0, 5, 0})},
        {"keys out of order", bytesOf({'a', 1, 1, 2, 5, 2, 'c', 1, 'b', 1})},
        {"beyond Unicode", bytesOf({0x80, 0x80, 0xc4, 0x00, 1, 1, 0, 5, 0})},
        {"a key beyond the extended keys", bytesOf({'a', 1, 1, 1, 5, 1, 0x80, 0x82, 0x44, 1})},
    };
    StoredCharacters stored;
    for (const Case& c : cases) EXPECT_FALSE(decodeCharacters(c.bytes, stored)) << c.what;
    // The last extended key, 0x110000 + 255, is still a key.
    EXPECT_TRUE(decodeCharacters(bytesOf({'a', 1, 1, 1, 5, 1, 0xff, 0x81, 0x44, 1}), stored));
    EXPECT_TRUE(decodeCharacters({}, stored));
    EXPECT_TRUE(stored.characters.empty());
}

}  // namespace
}  // namespace tasto
