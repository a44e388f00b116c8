/*
 * Checks the reading of compiled terminfo entries, which a support helper builds in memory from a
 * list of flags and a list of strings. Whole entries must give up the cursor address and the
 * colour-erase flag, and damaged ones must give no entry.
 */
#include "ansi/terminfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/compiled_terminfo.h"

namespace tasto {
namespace {

using test::compiledEntry;
using test::withCursorAddress;

TEST(Terminfo, ReadsTheCursorAddressAndTheEraseColours) {
    // The colour-erase flag is number 28 counted from 0, so 29 flags are the fewest that can hold
    // it.
    std::vector<char> booleans(29, 0);
    booleans[28] = 1;
    auto entry = parseTerminfo(compiledEntry(booleans, withCursorAddress("\x1b[%i%p1%d;%p2%dH")));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->cursorAddress, "\x1b[%i%p1%d;%p2%dH");
    EXPECT_TRUE(entry->erasesInColour);

    // Absent where the sections end early or the offset says so.
    auto bare = parseTerminfo(compiledEntry({1, 1}, std::vector<std::string>(3, "x")));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->cursorAddress);
    EXPECT_FALSE(bare->erasesInColour);
    auto cancelled = parseTerminfo(compiledEntry(booleans, withCursorAddress("")));
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(cancelled->cursorAddress);
}

TEST(Terminfo, RefusesWhatIsNoEntry) {
    std::string good = compiledEntry({0}, withCursorAddress("\x1b[%p1%dH"));
    EXPECT_FALSE(parseTerminfo(""));
    EXPECT_FALSE(parseTerminfo("plain text, not an entry"));
    // Tries every proper prefix, so the cut falls once at each byte of the entry.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(parseTerminfo(good.substr(0, length))) << length;
    std::string wrongMagic = good;
    wrongMagic[0] = 0x1B;
    EXPECT_FALSE(parseTerminfo(wrongMagic));
}

}  // namespace
}  // namespace tasto
