#include "platform/terminfo_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "support/compiled_terminfo.h"
#include "support/scoped_environment.h"
#include "support/temp_directory.h"

namespace tasto {
namespace {

using test::compiledEntry;
using test::withCursorAddress;

TEST(TerminfoSearch, FindsTheSystemsEntriesAndOwnOnesFirst) {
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
    test::TempDirectory own("tasto-terminfo");
    std::filesystem::create_directories(own.path() / "78");
    std::ofstream(own.path() / "78" / "xterm", std::ios::binary)
        << compiledEntry({0}, withCursorAddress("\x1b[own"));
    std::optional<TerminfoEntry> found;
    {
        test::ScopedEnvironment terminfo("TERMINFO", own.path().string());
        found = findTerminfo("xterm");
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cursorAddress, "\x1b[own");
}

}  // namespace
}  // namespace tasto
