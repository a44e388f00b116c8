// Finding a practice text, with the built program in a real terminal: a prepared text named
// the DOS way, and the texts of an installed tree that has been moved.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>

#include "e2e/build_install.h"
#include "e2e/tasto_screens.h"
#include "support/temp_directory.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

bool rowShows(const VtermScreen& s, int row, std::string_view what) {
    return s.text(1, row, s.columns()).find(what) != std::string::npos;
}

bool namePromptShown(const VtermScreen& s) {
    return rowShows(s, 15, "Unesite puno ime datoteke:");
}

bool firstSentenceShown(const VtermScreen& s) {
    return rowShows(s, 3, "Rečenica 1/");
}

// From the title screen through the menu's C to the first sentence of the text named.
void openText(PtySession& run, std::string_view name) {
    ASSERT_TRUE(run.waitUntil(titleShown)) << run.output();
    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown)) << run.output();
    run.send("c");
    ASSERT_TRUE(run.waitUntil(namePromptShown)) << run.output();
    run.send(std::string(name) + "\r");
    ASSERT_TRUE(run.waitUntil([](const VtermScreen& s) {
        return rowShows(s, 3, "Pritisnite space za početak vježbe !");
    })) << run.output();
    run.send(" ");
    ASSERT_TRUE(run.waitUntil(firstSentenceShown)) << run.output();
}

TEST(PracticeTextEndToEnd, APreparedTextNamedInCapitalsIsFoundAndKeepsTheNameAsTyped) {
    WorkingDirectory dir;
    PtySession run(dir.path());
    openText(run, "TA001.TXT");
    EXPECT_TRUE(rowShows(run.screen(), 1, "< Vježba na tekstu TA001.TXT >"));
    EXPECT_NE(run.screen().text(10, 9, 59), std::string(59, ' '));
}

TEST(PracticeTextEndToEnd, AnInstalledTreeFindsItsOwnTextsWhereverItIsMoved) {
    TempDirectory root("tasto-install");
    BuildInstall install = installBuild(root.path() / "first", root.path());
    ASSERT_EQ(install.status, 0) << install.log;
    const fs::path moved = root.path() / "elsewhere" / "moved";
    fs::create_directories(moved.parent_path());
    fs::rename(root.path() / "first", moved);

    // A text of three lines in the moved tree's place for ta001.txt shows whose texts are read.
    std::string line(59, 'x');
    std::ofstream(moved / "share" / "tasto" / "texts" / "ta001.txt") << line << "\n"
                                                                     << line << "\n"
                                                                     << line << "\n";

    WorkingDirectory dir;
    PtyOptions options;
    options.program = moved / "bin" / "tasto";
    PtySession run(dir.path(), options);
    openText(run, "ta001.txt");
    EXPECT_TRUE(rowShows(run.screen(), 3, "Rečenica 1/3 "));
    EXPECT_EQ(run.screen().text(10, 9, 59), line);
}

}  // namespace
}  // namespace tasto::test
