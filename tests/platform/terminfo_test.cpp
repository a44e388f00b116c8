#include "platform/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tasto {
namespace {

// A compiled entry in the legacy form with the given booleans and strings.
std::string compiledEntry(const std::vector<char>& booleans,
                          const std::vector<std::string>& strings) {
    std::string names = "test|a terminal for the tests";
    names += '\0';
    std::string table;
    std::vector<int> offsets;
    for (const std::string& s : strings) {
        if (s.empty()) {
            offsets.push_back(-1);
            continue;
        }
        offsets.push_back(static_cast<int>(table.size()));
        table += s;
        table += '\0';
    }
    std::string bytes;
    auto shortValue = [&](int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    for (int value : {0432, static_cast<int>(names.size()), static_cast<int>(booleans.size()), 1,
                      static_cast<int>(strings.size()), static_cast<int>(table.size())})
        shortValue(value);
    bytes += names;
    bytes.append(booleans.begin(), booleans.end());
    if (bytes.size() % 2) bytes += '\0';
    shortValue(80);  // cols
    for (int offset : offsets) shortValue(offset);
    return bytes + table;
}

std::vector<std::string> withCursorAddress(const std::string& cup) {
    std::vector<std::string> strings(11);
    strings[10] = cup;
    return strings;
}

TEST(Terminfo, ReadsTheCursorAddressAndTheEraseColours) {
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
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(parseTerminfo(good.substr(0, length))) << length;
    std::string wrongMagic = good;
    wrongMagic[0] = 0x1B;
    EXPECT_FALSE(parseTerminfo(wrongMagic));
}

TEST(Terminfo, FindsTheSystemsEntriesAndOwnOnesFirst) {
    // The entries every Debian system has (ncurses-base).
    auto xterm = findTerminfo("xterm");
    ASSERT_TRUE(xterm);
    EXPECT_EQ(xterm->cursorAddress, "\x1b[%i%p1%d;%p2%dH");
    EXPECT_TRUE(xterm->erasesInColour);
    auto dumb = findTerminfo("dumb");
    ASSERT_TRUE(dumb);
    EXPECT_FALSE(dumb->cursorAddress);
    EXPECT_FALSE(findTerminfo("no-such-terminal"));
    EXPECT_FALSE(findTerminfo("../x/xterm"));

    // $TERMINFO is searched first, in a directory by letter or by its code in hexadecimal.
    char pattern[] = "/tmp/tasto-terminfo-XXXXXX";
    std::filesystem::path own = ::mkdtemp(pattern);
    std::filesystem::create_directories(own / "78");
    std::ofstream(own / "78" / "xterm", std::ios::binary)
        << compiledEntry({0}, withCursorAddress("\x1b[own"));
    ::setenv("TERMINFO", own.c_str(), 1);
    auto found = findTerminfo("xterm");
    ::unsetenv("TERMINFO");
    std::filesystem::remove_all(own);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cursorAddress, "\x1b[own");
}

}  // namespace
}  // namespace tasto
