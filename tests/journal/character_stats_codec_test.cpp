#include "journal/character_stats_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/pair_stats_codec.h"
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
         3,
         70'000,
         {{27, 1}, {'z', 150}, {test::codeOf("Ž"_cp), 49}}},
        {'a', 1, 1, 0, 0, 400, {}},
        {test::codeOf("đ"_cp), 2, 2, 1, 1, 1300, {{extendedKeyBase + 72, 1}}},
    };
    StoredCharacters stored;
    ASSERT_TRUE(decodeCharacters(encodeCharacters(characters), CharacterForm::second, stored));
    EXPECT_FALSE(stored.missedOccurrencesEstimated);
    ASSERT_EQ(stored.characters.size(), 3u);
    EXPECT_EQ(stored.characters[0].character, U'a');
    EXPECT_EQ(stored.characters[1].character, U'đ');
    EXPECT_EQ(stored.typedInstead(stored.characters[1])[0].key, storedExtendedKeyBase + 72);
    const StoredCharacter& z = stored.characters[2];
    EXPECT_EQ(z.character, U'ž');
    EXPECT_EQ(z.expected, 3);
    EXPECT_EQ(z.typedRight, 2);
    EXPECT_EQ(z.missed, 200);
    EXPECT_EQ(z.missedOccurrences, 3);
    EXPECT_EQ(z.msToTypeRight, 70'000);
    auto typed = stored.typedInstead(z);
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].key, U'\x1b');
    EXPECT_EQ(typed[1].key, U'z');
    EXPECT_EQ(typed[1].count, 150);
    EXPECT_EQ(typed[2].key, U'Ž');
}

// A number takes one byte below 128, two from 128 and three from 16384; the figures at
// the edges are written and read back exactly.
TEST(CharacterStatsCodec, WritesFiguresAtTheEdgesOfAByteInTheirShortestForm) {
    std::vector<CharacterRecord> characters = {
        {'a', 16384, 16383, 128, 127, 16384, {{'b', 128}}},
    };
    std::vector<uint8_t> bytes = encodeCharacters(characters);
    EXPECT_EQ(bytes, bytesOf({'a', 0x80, 0x80, 0x01, 0xff, 0x7f, 0x80, 0x01, 0x7f, 0x80, 0x80, 0x01,
                              1, 'b', 0x80, 0x01}));
    StoredCharacters stored;
    ASSERT_TRUE(decodeCharacters(bytes, CharacterForm::second, stored));
    const StoredCharacter& a = stored.characters.at(0);
    EXPECT_EQ(a.expected, 16384);
    EXPECT_EQ(a.typedRight, 16383);
    EXPECT_EQ(a.missed, 128);
    EXPECT_EQ(a.missedOccurrences, 127);
    EXPECT_EQ(a.msToTypeRight, 16384);
    EXPECT_EQ(stored.typedInstead(a)[0].count, 128);
}

TEST(CharacterStatsCodec, RefusesBlobsOfAnyOtherForm) {
    struct Case {
        const char* what;
        CharacterForm form;
        std::vector<uint8_t> bytes;
    };
    constexpr CharacterForm first = CharacterForm::first;
    constexpr CharacterForm second = CharacterForm::second;
    const Case cases[] = {
        {"cut short", first, bytesOf({'a', 1, 1, 0})},
        {"cut inside a number", first, bytesOf({'a', 1, 1, 0, 0x90})},
        {"a key typed instead missing", first, bytesOf({'a', 1, 1, 1, 5, 1})},
        {"a number spelled long", first, bytesOf({'a', 0x81, 0x00, 1, 0, 5, 0})},
        {"a number spelled past 64 bits", first,
         bytesOf({'a', 1, 1, 0, 5, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7a})},
        {"characters out of order", first, bytesOf({'b', 1, 1, 0, 5, 0, 'a', 1, 1, 0, 5, 0})},
        {"a character twice", first, bytesOf({'a', 1, 1, 0, 5, 0, 'a', 1, 1, 0, 5, 0})},
        {"typed right more often than expected", first, bytesOf({'a', 1, 2, 0, 5, 0})},
        {"keys out of order", first, bytesOf({'a', 1, 1, 2, 5, 2, 'c', 1, 'b', 1})},
        {"beyond Unicode", first, bytesOf({0x80, 0x80, 0xc4, 0x00, 1, 1, 0, 5, 0})},
        {"a key beyond the extended keys", first,
         bytesOf({'a', 1, 1, 1, 5, 1, 0x80, 0x82, 0x44, 1})},
        {"the first form read as the second", second, bytesOf({'a', 1, 1, 0, 5, 0})},
        {"missed more often than expected", second, bytesOf({'a', 1, 1, 2, 2, 5, 0})},
        {"missed more often than wrong keys", second, bytesOf({'a', 3, 3, 1, 2, 5, 0})},
    };
    StoredCharacters stored;
    for (const Case& c : cases) EXPECT_FALSE(decodeCharacters(c.bytes, c.form, stored)) << c.what;
    // The last extended key, 0x110000 + 255, is still a key.
    EXPECT_TRUE(
        decodeCharacters(bytesOf({'a', 1, 1, 1, 5, 1, 0xff, 0x81, 0x44, 1}), first, stored));
    EXPECT_TRUE(decodeCharacters({}, second, stored));
    EXPECT_TRUE(stored.characters.empty());
}

// The first form counted the codes of a wrong key, an extended key two, and not the
// positions they came at.
TEST(CharacterStatsCodec, EstimatesTheMissedOccurrencesOfTheFirstForm) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t occurrences;
    };
    const Case cases[] = {
        {"none missed", bytesOf({'a', 4, 4, 0, 5, 0}), 0},
        {"two wrong characters", bytesOf({'a', 4, 4, 2, 5, 1, 'b', 2}), 2},
        {"an extended key, two codes", bytesOf({'a', 4, 4, 2, 5, 1, 0xcb, 0x80, 0x44, 1}), 1},
        {"more wrong keys than positions", bytesOf({'a', 2, 2, 9, 5, 1, 'b', 9}), 2},
    };
    StoredCharacters stored;
    for (const Case& c : cases) {
        ASSERT_TRUE(decodeCharacters(c.bytes, CharacterForm::first, stored)) << c.what;
        EXPECT_TRUE(stored.missedOccurrencesEstimated);
        EXPECT_EQ(stored.characters.at(0).missedOccurrences, c.occurrences) << c.what;
    }
}

TEST(PairStatsCodec, KeepsEveryPairInOrder) {
    std::vector<PairRecord> pairs = {
        {'s', ' ', 4, 0, 4, 1100},
        {' ', test::codeOf("č"_cp), 3, 2, 3, 2400},
        {' ', 'a', 200, 130, 199, 16384},
    };
    std::vector<StoredPair> stored;
    ASSERT_TRUE(decodePairs(encodePairs(pairs), stored));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].before, U' ');
    EXPECT_EQ(stored[0].due, U'a');
    EXPECT_EQ(stored[0].expected, 200);
    EXPECT_EQ(stored[0].missedOccurrences, 130);
    EXPECT_EQ(stored[0].typedRight, 199);
    EXPECT_EQ(stored[0].msToTypeRight, 16384);
    EXPECT_EQ(stored[1].due, U'č');
    EXPECT_EQ(stored[2].before, U's');
}

TEST(PairStatsCodec, RefusesBlobsOfAnyOtherForm) {
    const std::vector<uint8_t> refused[] = {
        bytesOf({' ', 'a', 1, 0, 1}),                           // cut short
        bytesOf({' ', 'b', 1, 0, 1, 5, ' ', 'a', 1, 0, 1, 5}),  // out of order
        bytesOf({' ', 'a', 1, 0, 1, 5, ' ', 'a', 1, 0, 1, 5}),  // a pair twice
        bytesOf({' ', 'a', 1, 2, 1, 5}),                        // missed more often than due
        bytesOf({' ', 'a', 1, 0, 2, 5}),                        // typed right more often than due
    };
    std::vector<StoredPair> stored;
    for (const std::vector<uint8_t>& bytes : refused) EXPECT_FALSE(decodePairs(bytes, stored));
    EXPECT_TRUE(decodePairs({}, stored));
}

}  // namespace
}  // namespace tasto
