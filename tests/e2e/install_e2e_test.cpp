// What `make install` puts in place beside the program, and `make uninstall` takes away.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "e2e/build_install.h"
#include "e2e/tasto_screens.h"
#include "support/temp_directory.h"

namespace tasto::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

std::set<std::string> directoriesUnder(const fs::path& root) {
    std::set<std::string> directories;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory()) directories.insert(fs::relative(entry.path(), root).string());
    return directories;
}

int run(const std::string& command, const fs::path& log) {
    return std::system((command + " > " + log.string() + " 2>&1").c_str());
}

TEST(Install, PutsTheManualAndTheMenuEntryInPlaceAndUninstallTakesExactlyThatAway) {
    TempDirectory root("tasto-uninstall");
    const fs::path prefix = root.path() / "prefix";
    const fs::path log = root.path() / "log";
    // What was there before stays: another program's menu entry, a directory of its own.
    fs::create_directories(prefix / "share" / "applications");
    std::ofstream(prefix / "share" / "applications" / "other.desktop") << "[Desktop Entry]\n";
    fs::create_directories(prefix / "share" / "man" / "man1");
    const std::set<std::string> before = filesUnder(prefix);
    const std::set<std::string> directoriesBefore = directoriesUnder(prefix);

    BuildInstall install = installBuild(prefix, root.path());
    ASSERT_EQ(install.status, 0) << install.log;
    std::set<std::string> installed = filesUnder(prefix);
    for (const char* expected :
         {"bin/tasto", "libexec/tasto/tasto-journal", "share/man/man1/tasto.1",
          "share/applications/tasto.desktop", "share/icons/hicolor/scalable/apps/tasto.svg",
          "share/tasto/texts/ta001.txt", "share/tasto/texts/ta132.txt"})
        EXPECT_TRUE(installed.contains(expected)) << expected;

    ASSERT_EQ(run(std::string(TASTO_CMAKE_COMMAND) + " -DMANIFEST=" + install.manifest.string() +
                      " -P " + TASTO_SOURCE_DIR + "/cmake/scripts/uninstall.cmake",
                  log),
              0)
        << std::ifstream(log).rdbuf();
    EXPECT_EQ(filesUnder(prefix), before);
    // The program's own directories go; the shared ones the install made may stay, as
    // other programs' files go into them.
    for (const std::string& directory : directoriesUnder(prefix))
        EXPECT_FALSE(directory.starts_with("share/tasto") || directory.starts_with("libexec/tasto"))
            << directory;
    for (const std::string& directory : directoriesBefore)
        EXPECT_TRUE(fs::is_directory(prefix / directory)) << directory;
}

// The installed tutor keeps its journal through the journal's program where the install put
// it, and `tasto stats` reads it back from there.
TEST(Install, AnInstalledTutorRecordsAnExerciseThatStatsReadsBack) {
    TempDirectory root("tasto-install-journal");
    const fs::path prefix = root.path() / "prefix";
    BuildInstall install = installBuild(prefix, root.path());
    ASSERT_EQ(install.status, 0) << install.log;
    WorkingDirectory dir;
    const fs::path journal = dir.path() / "dnevnik.sqlite3";
    PtyOptions options;
    options.program = prefix / "bin" / "tasto";
    options.environment = {"TASTO_JOURNAL=" + journal.string()};
    PtySession tutor(dir.path(), options);
    practiseOneDrill(tutor);
    EXPECT_EQ(tutor.output().find("not recorded"), std::string::npos);

    const fs::path csv = root.path() / "stats.csv";
    ASSERT_EQ(run("TASTO_JOURNAL=" + journal.string() + " " + (prefix / "bin" / "tasto").string() +
                      " stats --csv",
                  csv),
              0);
    std::ostringstream rows;
    rows << std::ifstream(csv).rdbuf();
    EXPECT_NE(rows.str().find(",drill,Samo mala slova,35,35,0,"), std::string::npos) << rows.str();
}

// Started from a desktop's menu, the program works in the user's own directory of it, which
// it makes for the user alone with a password file without a password the first time; a
// password set there holds for the next start.
TEST(Desktop, StartsInTheUsersOwnDirectoryMadeForItTheFirstTime) {
    TempDirectory data("tasto-desktop");
    WorkingDirectory elsewhere;
    fs::remove(elsewhere.path() / "lozinka.dat");
    PtyOptions options;
    options.arguments = {"--desktop"};
    options.environment = {"XDG_DATA_HOME=" + (data.path() / "share").string(),
                           "TASTO_JOURNAL=off"};
    for (int start = 1; start <= 2; ++start) {
        PtySession run(elsewhere.path(), options);
        ASSERT_TRUE(run.waitUntil(titleShown)) << start << ": " << run.output();
        run.send("\x1b");
        ASSERT_TRUE(run.waitUntil(closingScreenShown)) << start;
        run.send("x");
        EXPECT_TRUE(exitedWith(run.waitForExit(), 0)) << start;
    }
    const fs::path own = data.path() / "share" / "tasto";
    EXPECT_TRUE(fs::is_regular_file(own / "lozinka.dat"));
    EXPECT_FALSE(fs::exists(elsewhere.path() / "lozinka.dat"));
    struct stat status {};
    ASSERT_EQ(::stat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace tasto::test
