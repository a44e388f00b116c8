#include "platform/atomic_file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <vector>

#include "dos/program_end.h"
#include "support/temp_directory.h"

namespace tasto {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class AtomicFileWrite : public ::testing::Test {
protected:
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

    test::TempDirectory directory_{"tasto-atomic"};
    const fs::path& dir_ = directory_.path();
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

// The real calls, each noted as it is made, with the paths as the test's directory sees
// them: "fresh" for a fresh file of the target, "dir" for the directory itself. A call can be
// made to fail instead, with the error of the test's choosing.
class RecordingCalls final : public FileSystemCalls {
public:
    struct Failure {
        std::string call;  // as noted, e.g. "fsync fresh"
        int error;
        int times = 1;
    };

    explicit RecordingCalls(fs::path dir) : dir_(std::move(dir)) {}
    void fail(Failure failure) { failures_.push_back(std::move(failure)); }

    std::vector<std::string> made;

    int open(const std::string& path, int flags, mode_t mode) override {
        std::string name = nameOf(path);
        if (refused("open " + name)) return -1;
        int descriptor = FileSystemCalls::open(path, flags, mode);
        if (descriptor >= 0) opened_[descriptor] = name;
        return descriptor;
    }
    ssize_t pread(int descriptor, void* bytes, std::size_t count, off_t offset) override {
        if (refused("pread " + opened_[descriptor])) return -1;
        return FileSystemCalls::pread(descriptor, bytes, count, offset);
    }
    ssize_t pwrite(int descriptor, const void* bytes, std::size_t count, off_t offset) override {
        if (refused("pwrite " + opened_[descriptor])) return -1;
        return FileSystemCalls::pwrite(descriptor, bytes, count, offset);
    }
    int ftruncate(int descriptor, off_t length) override {
        if (refused("ftruncate " + opened_[descriptor])) return -1;
        return FileSystemCalls::ftruncate(descriptor, length);
    }
    int fsync(int descriptor) override {
        if (refused("fsync " + opened_[descriptor])) return -1;
        return FileSystemCalls::fsync(descriptor);
    }
    // A refused close still closes, as a close that reports a late write error does.
    int close(int descriptor) override {
        bool refuse = refused("close " + opened_[descriptor]);
        int error = errno;
        opened_.erase(descriptor);
        int result = FileSystemCalls::close(descriptor);
        if (!refuse) return result;
        errno = error;
        return -1;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (refused("rename " + nameOf(from) + " " + nameOf(to))) return -1;
        return FileSystemCalls::rename(from, to);
    }
    int link(const std::string& existing, const std::string& name) override {
        if (refused("link " + nameOf(existing) + " " + nameOf(name))) return -1;
        return FileSystemCalls::link(existing, name);
    }
    int unlink(const std::string& path) override {
        if (refused("unlink " + nameOf(path))) return -1;
        return FileSystemCalls::unlink(path);
    }
    int lockWhole(int descriptor) override {
        if (refused("lock " + opened_[descriptor])) return -1;
        return FileSystemCalls::lockWhole(descriptor);
    }

private:
    std::string nameOf(const std::string& path) const {
        fs::path given(path);
        if (given == dir_) return "dir";
        std::string name = given.parent_path() == dir_ ? given.filename().string() : path;
        static const std::regex fresh(R"(lozinka\.dat\.tasto-[a-z0-9]{6})");
        return std::regex_match(name, fresh) ? "fresh" : name;
    }
    bool refused(const std::string& call) {
        made.push_back(call);
        for (Failure& failure : failures_) {
            if (failure.call != call || failure.times == 0) continue;
            --failure.times;
            errno = failure.error;
            return true;
        }
        return false;
    }

    fs::path dir_;
    std::vector<Failure> failures_;
    std::map<int, std::string> opened_;
};

using Calls = std::vector<std::string>;

// The content reaches the disk before the file takes the name, and the name before the
// write counts as done: a crash at any moment leaves the old file or the new one.
TEST_F(AtomicFileWrite, FlushesTheContentBeforeTheNameAndTheNameBeforeItReturns) {
    put(path(), "old", fs::perms::owner_read | fs::perms::owner_write);
    RecordingCalls replacing(dir_);
    replaceFileAtomically(path(), newContent, replacing);
    EXPECT_EQ(replacing.made, (Calls{"open fresh", "lock fresh", "pwrite fresh", "fsync fresh",
                                     "rename fresh lozinka.dat", "open dir", "fsync dir",
                                     "close dir", "close fresh"}));

    fs::remove(path());
    RecordingCalls creating(dir_);
    EXPECT_TRUE(createFileAtomically(path(), newContent, creating));
    EXPECT_EQ(creating.made, (Calls{"open fresh", "lock fresh", "pwrite fresh", "fsync fresh",
                                    "link fresh lozinka.dat", "unlink fresh", "open dir",
                                    "fsync dir", "close dir", "close fresh"}));
    EXPECT_EQ(contentOf(path()), asString(newContent));
}

TEST_F(AtomicFileWrite, AnyFailingCallLeavesOneWholeFileAndNothingBeside) {
    struct Case {
        RecordingCalls::Failure failure;
        std::string report;  // what the fatal report names
        bool replaced;       // the new content took the name before the failure
    };
    const Case cases[] = {
        {{"open fresh", ENOSPC}, "cannot create a new ", false},
        {{"pwrite fresh", ENOSPC}, "cannot write ", false},
        {{"fsync fresh", EIO}, "cannot flush ", false},
        {{"rename fresh lozinka.dat", EXDEV}, "cannot replace ", false},
        {{"open dir", EMFILE}, "cannot open the directory ", true},
        {{"fsync dir", EIO}, "cannot flush the directory ", true},
        {{"close fresh", EIO}, "cannot close ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.call);
        put(path(), "old", fs::perms::owner_read | fs::perms::owner_write);
        RecordingCalls calls(dir_);
        calls.fail(c.failure);
        try {
            replaceFileAtomically(path(), newContent, calls);
            ADD_FAILURE() << "no failure reported";
        } catch (ProgramEnd& e) {
            EXPECT_EQ(e.exitCode, c.failure.error);
            EXPECT_NE(e.report.find(c.report), std::string::npos) << e.report;
        }
        EXPECT_EQ(contentOf(path()), c.replaced ? asString(newContent) : "old");
        EXPECT_EQ(names(), std::vector<std::string>{"lozinka.dat"});
    }
}

// Where the directory takes no new file (as for anyone but its owner), a file the user may
// write is rewritten where it is: emptied, written, flushed, and on a failure given back
// its old content.
// The directory refuses as the system says so: EACCES for want of write permission, EPERM
// where a sticky directory or a mount's or security module's rule forbids it.
TEST_F(AtomicFileWrite, RewritesInPlaceWhereTheDirectoryTakesNoNewFile) {
    for (int refusal : {EACCES, EPERM}) {
        SCOPED_TRACE(refusal);
        const std::string old = "the old content, longer than the new one";
        put(path(), old, fs::perms(0644));
        struct stat before {};
        ASSERT_EQ(::stat(path().c_str(), &before), 0);
        RecordingCalls calls(dir_);
        calls.fail({"open fresh", refusal});
        replaceFileAtomically(path(), newContent, calls);
        EXPECT_EQ(contentOf(path()), asString(newContent));
        struct stat after {};
        ASSERT_EQ(::stat(path().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(modeOf(path()), 0644u);
        EXPECT_EQ(calls.made,
                  (Calls{"open fresh", "open lozinka.dat", "pread lozinka.dat", "pread lozinka.dat",
                         "ftruncate lozinka.dat", "pwrite lozinka.dat", "fsync lozinka.dat",
                         "close lozinka.dat"}));
        EXPECT_EQ(names(), std::vector<std::string>{"lozinka.dat"});
    }
}

// Any other failure to make the fresh file is reported: the old file is not touched.
TEST_F(AtomicFileWrite, AFreshFileThatFailsOtherwiseIsNoReasonToRewriteInPlace) {
    put(path(), "old", fs::perms(0644));
    RecordingCalls calls(dir_);
    calls.fail({"open fresh", ENOSPC});
    EXPECT_THROW(replaceFileAtomically(path(), newContent, calls), ProgramEnd);
    EXPECT_EQ(contentOf(path()), "old");
    EXPECT_EQ(std::count(calls.made.begin(), calls.made.end(), "open lozinka.dat"), 0);
}

TEST_F(AtomicFileWrite, AFailedRewriteInPlacePutsTheOldContentBack) {
    struct Case {
        std::vector<RecordingCalls::Failure> failures;
        std::string content;  // afterwards
        std::string report;
    };
    const std::string old = "old";
    const Case cases[] = {
        {{{"pwrite lozinka.dat", ENOSPC}}, old, "cannot write "},
        {{{"fsync lozinka.dat", EIO}}, old, "cannot write "},
        {{{"ftruncate lozinka.dat", EIO}}, old, "cannot write "},
        {{{"pread lozinka.dat", EIO}}, old, "cannot read "},
        {{{"pwrite lozinka.dat", ENOSPC, 2}}, "", "nor put its old content back"},
        // The file is as unwritable as its directory: the refusal of the directory stands.
        {{{"open lozinka.dat", EACCES}}, old, "cannot create a new "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures.front().call);
        put(path(), old, fs::perms(0644));
        RecordingCalls calls(dir_);
        calls.fail({"open fresh", EACCES});
        for (const RecordingCalls::Failure& failure : c.failures) calls.fail(failure);
        try {
            replaceFileAtomically(path(), newContent, calls);
            ADD_FAILURE() << "no failure reported";
        } catch (ProgramEnd& e) {
            EXPECT_EQ(e.exitCode, c.failures.front().error);
            EXPECT_NE(e.report.find(c.report), std::string::npos) << e.report;
            EXPECT_NE(e.report.find(path()), std::string::npos) << e.report;
        }
        EXPECT_EQ(contentOf(path()), c.content);
        EXPECT_EQ(names(), std::vector<std::string>{"lozinka.dat"});
    }
}

// Dies at the flush of the fresh file, as a program killed in the middle of a write does.
struct KilledAtTheFlush final : FileSystemCalls {
    int fsync(int) override {
        ::raise(SIGKILL);
        return -1;
    }
};

// Says so on `ready` at the flush of the fresh file, then waits for a byte on `go` before
// it goes on.
struct HeldAtTheFlush final : FileSystemCalls {
    int ready, go;
    bool held = false;
    HeldAtTheFlush(int readyPipe, int goPipe) : ready(readyPipe), go(goPipe) {}
    int fsync(int descriptor) override {
        char byte = 0;
        if (!held && (::write(ready, &byte, 1) != 1 || ::read(go, &byte, 1) < 0)) return -1;
        held = true;
        return FileSystemCalls::fsync(descriptor);
    }
};

// Runs the write in a child process, which ends with it; returns the child.
template <typename MakeCalls>
pid_t writeInAChild(const std::string& path, MakeCalls makeCalls) {
    pid_t child = ::fork();
    if (child == 0) {
        auto calls = makeCalls();
        try {
            replaceFileAtomically(path, newContent, calls);
        } catch (ProgramEnd&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return child;
}

int statusOf(pid_t child) {
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
}

TEST_F(AtomicFileWrite, TheNextStartRemovesWhatKilledWritesLeftAndNothingElse) {
    put(path(), "old", fs::perms::owner_read | fs::perms::owner_write);
    for (int kill = 0; kill < 3; ++kill) {
        int status = statusOf(writeInAChild(path(), [] { return KilledAtTheFlush{}; }));
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    ASSERT_EQ(names().size(), 4u);

    // Names of the user's own, and things that are no file of ours, stay.
    const std::vector<std::string> others = {"lozinka.dat.backup", "lozinka.dat.tasto-abc12",
                                             "ostalo.dat.tasto-abc123", "lozinka.dat.tasto-link01",
                                             "lozinka.dat.tasto-mapa01"};
    put(path("lozinka.dat.backup"), "kept", fs::perms(0600));
    put(path("lozinka.dat.tasto-abc12"), "kept", fs::perms(0600));
    put(path("ostalo.dat.tasto-abc123"), "kept", fs::perms(0600));
    put(path("cilj"), "kept", fs::perms(0600));
    fs::create_symlink(path("cilj"), path("lozinka.dat.tasto-link01"));
    fs::create_directory(path("lozinka.dat.tasto-mapa01"));

    removeLeftoverFiles(path());
    std::vector<std::string> left = names(), expected = others;
    expected.push_back("cilj");
    expected.push_back("lozinka.dat");
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(contentOf(path()), "old");
    EXPECT_EQ(contentOf(path("cilj")), "kept");
}

TEST_F(AtomicFileWrite, AWriteUnderWayInAnotherRunIsNoLeftover) {
    put(path(), "old", fs::perms::owner_read | fs::perms::owner_write);
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t writer = writeInAChild(path(), [&] { return HeldAtTheFlush(ready[1], go[0]); });
    // Each end the writer alone needs is closed here, so that a writer gone early shows.
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(names().size(), 2u);

    removeLeftoverFiles(path());
    EXPECT_EQ(names().size(), 2u);

    EXPECT_EQ(::write(go[1], &byte, 1), 1);
    int status = statusOf(writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contentOf(path()), asString(newContent));
    EXPECT_EQ(names(), std::vector<std::string>{"lozinka.dat"});
    ::close(ready[0]);
    ::close(go[1]);
}

}  // namespace
}  // namespace tasto
