#include "dos/char_set.h"

#include <gtest/gtest.h>

#include "dos/character_classes.h"

namespace tasto {
namespace {

TEST(CharSet, OperationsAndValueCopies) {
    CharSet set;
    EXPECT_TRUE(set.isEmpty());
    for (int code : {0, 7, 8, 255, int{'k'}, int{'k'}}) set.add(static_cast<uint8_t>(code));
    for (int code : {0, 7, 8, 255, int{'k'}})
        EXPECT_TRUE(set.contains(static_cast<uint8_t>(code))) << code;
    for (int code : {1, 6, 9, 254, int{'j'}, int{'l'}})
        EXPECT_FALSE(set.contains(static_cast<uint8_t>(code))) << code;
    EXPECT_EQ(set.size(), 5);

    CharSet copy = set;
    copy.add('j');
    EXPECT_FALSE(set.contains('j'));

    CharSet other = CharSet::of("ab"_cp);
    other.unionWith(set);
    EXPECT_TRUE(other.contains('a') && other.contains(255) && other.contains(0));
    set.clear();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set, CharSet{});
    EXPECT_FALSE(copy.isEmpty());
}

TEST(CharSet, ListsMembersFrom30InCodeOrder) {
    CharSet set = CharSet::of("čs"_cp);
    set.add(29);
    set.add(30);
    set.add(255);
    Text expected = {30, 's', static_cast<char>(159), static_cast<char>(255)};  // č is 159
    EXPECT_EQ(set.listed(), expected);
}

TEST(CharacterClasses, HoldExactlyTheirMembers) {
    EXPECT_EQ(lowercaseClass.listed(), "abcdefghijklmnopqrstuvwxyzćčžđš"_cp);
    EXPECT_EQ(uppercaseClass.listed(), "ABCDEFGHIJKLMNOPQRSTUVWXYZĆŽČĐŠ"_cp);
    EXPECT_EQ(digitClass.listed(), "0123456789"_cp);
    EXPECT_EQ(signClass.listed(), "!\"#$%&'()*+,-./:;<=>?@[\\]_{|}§"_cp);
}

TEST(CharacterClasses, AreDisjointAndLeaveOutTheBlankAndThreeSigns) {
    int members = 0;
    for (int code = 0; code < 256; ++code) {
        auto c = static_cast<uint8_t>(code);
        int holders = lowercaseClass.contains(c) + uppercaseClass.contains(c) +
                      digitClass.contains(c) + signClass.contains(c);
        EXPECT_LE(holders, 1) << code;
        EXPECT_EQ(inAnyCharacterClass(c), holders == 1) << code;
        members += holders;
    }
    EXPECT_EQ(members, 31 + 31 + 10 + 30);
    for (uint8_t code : {' ', '^', '`', '~'}) EXPECT_FALSE(inAnyCharacterClass(code)) << code;
}

}  // namespace
}  // namespace tasto
