#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dos/cp852.h"
#include "password/password_fixtures.h"

namespace tasto::test {
namespace {

TEST(PasswordFileCodec, KeepsTheFirstTwelveCharactersFilledUpWithBlanks) {
    struct Case {
        TextView password;
        TextView stored;
    };
    const Case cases[] = {
        {""_cp, "            "_cp},
        {"abc"_cp, "abc         "_cp},
        {"abcdefghijkl"_cp, "abcdefghijkl"_cp},
        {"abcdefghijklmno"_cp, "abcdefghijkl"_cp},
        {"   "_cp, "            "_cp},
        {"Čćžšđ Ž"_cp, "Čćžšđ Ž     "_cp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedPassword(c.password), c.stored) << c.password.codes();
}

TEST(PasswordFileCodec, ReadsBackEveryPasswordItWrites) {
    Text highCodes;
    for (int code = 244; code <= 255; ++code) highCodes += static_cast<char>(code);
    const Text passwords[] = {
        Text(""_cp),
        Text("tajna"_cp),
        Text("AbCdEfGhIjKl"_cp),
        Text("abcdefghijklmno"_cp),
        Text("  x  "_cp),
        Text("Čćžšđ Ž"_cp),
        // The top codes: some sums pass 255 and wrap, and with 255 every one does.
        highCodes,
        Text(12, static_cast<char>(255)),
    };
    for (const Text& password : passwords) {
        std::optional<PasswordFileContent> set =
            decodePasswordFile(encodePasswordFile(password, statePasswordSet));
        ASSERT_TRUE(set) << password.codes();
        EXPECT_TRUE(set->passwordSet);
        EXPECT_EQ(set->password, storedPassword(password));

        std::optional<PasswordFileContent> none =
            decodePasswordFile(encodePasswordFile(password, stateNoPassword));
        ASSERT_TRUE(none) << password.codes();
        EXPECT_FALSE(none->passwordSet);
        EXPECT_TRUE(none->password.empty());
    }
}

TEST(PasswordFileCodec, ScramblesEachCharacterInAPlaceOfItsOwnBySmallDistinctAmounts) {
    FoundLayout layout = findLayout();
    std::set<std::size_t> positions(layout.characterAt.begin(), layout.characterAt.end());
    EXPECT_EQ(positions.size(), storedPasswordLength);
    EXPECT_FALSE(std::is_sorted(layout.characterAt.begin(), layout.characterAt.end()))
        << "in password order";
    EXPECT_GT(*positions.rbegin() - *positions.begin() + 1, storedPasswordLength)
        << "grouped together";
    EXPECT_EQ(positions.count(layout.stateAt), 0u);
    ASSERT_EQ(layout.checksAt.size(), 7u);

    // Each amount shows as the distance from the character's code to its byte, and a sum
    // past 255 wraps to a byte below the amount.
    const PasswordFileBytes low = encodePasswordFile(Text(12, 'a'), statePasswordSet);
    const PasswordFileBytes high =
        encodePasswordFile(Text(12, static_cast<char>(255)), statePasswordSet);
    std::set<int> amounts;
    for (std::size_t position : layout.characterAt) {
        int amount = low[position] - 'a';
        EXPECT_GT(amount, 0);
        EXPECT_LT(amount, 32);
        EXPECT_EQ(high[position], amount - 1);
        amounts.insert(amount);
    }
    EXPECT_EQ(amounts.size(), storedPasswordLength);

    // The check bytes are fixed whatever the password and the state.
    const PasswordFileBytes other = encodePasswordFile("zz9"_cp, stateNoPassword);
    for (std::size_t position : layout.checksAt)
        EXPECT_EQ(low[position], other[position]) << position;
}

// The format is fixed for good: files written by any earlier run must still open.
TEST(PasswordFileCodec, WritesTheFormatOfEarlierRuns) {
    const PasswordFileBytes fresh = {0xA7, 0x24, 0x2B, 0x3C, 0x2A, 0x27, 0x2D, 0xE1, 0x28, 0x30,
                                     0x25, 0x58, 0x2C, 0x23, 0x0D, 0x29, 0x26, 0x92, 0x22, 0x6B};
    const PasswordFileBytes tasto = {0xA7, 0x24, 0x7E, 0x3C, 0x2A, 0x5B, 0x2D, 0xE1, 0x28, 0x31,
                                     0x79, 0x58, 0x2C, 0x64, 0x0D, 0x29, 0x26, 0x92, 0x71, 0x6B};
    EXPECT_EQ(encodePasswordFile(""_cp, stateNoPassword), fresh);
    EXPECT_EQ(encodePasswordFile("Tasto"_cp, statePasswordSet), tasto);
    std::optional<PasswordFileContent> content = decodePasswordFile(tasto);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->password, "Tasto       "_cp);
}

}  // namespace
}  // namespace tasto::test
