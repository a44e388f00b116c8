#include "platform/atomic_file_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "dos/program_end.h"

namespace tasto {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class AtomicFileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tasto-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name = "lozinka.dat") const { return (dir_ / name).string(); }

    static void put(const std::string& file, const std::string& content, fs::perms perms) {
        std::ofstream(file, std::ios::binary) << content;
        fs::permissions(file, perms);
    }
    static std::string contentOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static unsigned modeOf(const std::string& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path dir_;
};

const Bytes newContent = {'n', 'e', 'w', ' ', 'c', 'o', 'n', 't', 'e', 'n',
                          't', 0,   255, 1,   2,   3,   4,   5,   6,   7};

std::string asString(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST_F(AtomicFileWrite, ReplacesTheFileWholeForItsOwnerOnly) {
    put(path(), "the old content, longer than the new one",
        fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    mode_t previous = ::umask(0);
    replaceFileAtomically(path(), newContent);
    ::umask(previous);
    EXPECT_EQ(contentOf(path()), asString(newContent));
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(names(), std::vector<std::string>{"lozinka.dat"});

    fs::remove(path());
    replaceFileAtomically(path(), newContent);
    EXPECT_EQ(contentOf(path()), asString(newContent));
    EXPECT_EQ(modeOf(path()), 0600u);
}

// A file size limit makes the write stop part way, as a full disk would.
TEST_F(AtomicFileWrite, AWriteThatStopsPartWayLeavesTheOldFile) {
    put(path(), "old", fs::perms::owner_read | fs::perms::owner_write);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit small = before;
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    std::optional<ProgramEnd> end;
    try {
        replaceFileAtomically(path(), newContent);
    } catch (ProgramEnd& e) {
        end = e;
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode, EFBIG);
    EXPECT_NE(end->report.find("cannot write " + path()), std::string::npos) << end->report;
    EXPECT_EQ(contentOf(path()), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"lozinka.dat"});
}

TEST_F(AtomicFileWrite, FailuresEndWithTheReportAndLeaveNothingBehind) {
    fs::create_directories(dir_ / "lozinka.dat" / "inside");
    try {
        replaceFileAtomically(path(), newContent);
        ADD_FAILURE() << "replaced a directory";
    } catch (ProgramEnd& e) {
        EXPECT_EQ(e.exitCode, EISDIR);
        EXPECT_NE(e.report.find("cannot replace " + path()), std::string::npos) << e.report;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "lozinka.dat" / "inside"));
    EXPECT_EQ(names(), std::vector<std::string>{"lozinka.dat"});

    try {
        replaceFileAtomically(path("missing/lozinka.dat"), newContent);
        ADD_FAILURE() << "wrote into a missing directory";
    } catch (ProgramEnd& e) {
        EXPECT_EQ(e.exitCode, ENOENT);
    }
}

TEST_F(AtomicFileWrite, CreatesOnlyWhereNothingOfThatNameIs) {
    EXPECT_TRUE(createFileAtomically(path(), newContent));
    EXPECT_EQ(contentOf(path()), asString(newContent));
    EXPECT_EQ(modeOf(path()), 0600u);

    EXPECT_FALSE(createFileAtomically(path(), Bytes{'x'}));
    EXPECT_EQ(contentOf(path()), asString(newContent));

    fs::create_directory(dir_ / "taken");
    EXPECT_FALSE(createFileAtomically(path("taken"), newContent));
    EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
    std::vector<std::string> left = names();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"lozinka.dat", "taken"}));
}

}  // namespace
}  // namespace tasto
