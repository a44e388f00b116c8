// `tasto stats` on a journal in a directory the reader may not write: a class's folder
// of another user's journals, a read-only mount. It reads the journal whole, with what a
// program killed while writing left in its write-ahead log, and leaves nothing beside it.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "stats_fixtures.h"

namespace tasto {
namespace {

using test::TempDirectory;

// Root may write anywhere, so where the tests run as root the reader is the user nobody.
constexpr uid_t nobody = 65534;

std::string readAll(int descriptor) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(descriptor);
    return text;
}

void writeAll(int descriptor, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
    ::close(descriptor);
}

// `tasto stats` in a child process as a reader who may not write `journal`'s directory,
// its temporary files under `temporary`.
test::StatsRun runStatsAsReader(const std::vector<std::string>& arguments,
                                const std::string& journal, const std::string& temporary) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {-1, "", "no pipe"};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::close(err[0]);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(100);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        test::StatsRun run = test::runStats(arguments, journal);
        writeAll(out[1], run.out);
        writeAll(err[1], run.err);
        ::_exit(run.exitCode);
    }
    ::close(out[1]);
    ::close(err[1]);
    test::StatsRun run{-1, readAll(out[0]), readAll(err[0])};
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// Every file of a directory and its bytes.
std::map<std::string, std::string> contentsOf(const std::string& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files[entry.path().filename().string()] = test::fileBytes(entry.path().string());
    return files;
}

std::vector<test::Finished> exercises(int count) {
    std::vector<test::Finished> finished;
    for (int i = 0; i < count; ++i)
        finished.push_back({1'797'753'600 + i * 600, test::sampleDrill()});
    return finished;
}

// As a program killed after its last exercise leaves a journal: the exercises since the
// last checkpoint in the write-ahead log, and its index beside it.
void writeJournalAndDie(const std::string& path, int count) {
    pid_t child = ::fork();
    if (child == 0) {
        JournalOptions options;
        auto* journal = new SqliteJournal({path, false}, options);
        for (int i = 0; i < count; ++i) journal->record(test::sampleDrill());
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
}

TEST(ReadingAJournal, InADirectoryTheReaderMayNotWriteLeavesNothingBesideIt) {
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
        std::string note;
    };
    const Case cases[] = {
        {"closed as the program closes it",
         [](const std::string& path) { test::writeJournal(path, exercises(3)); }, ""},
        {"with an empty write-ahead log",
         [](const std::string& path) {
             test::writeJournal(path, exercises(3));
             test::writeBytes(path + "-wal", "");
         },
         ""},
        {"left by a program killed while it ran",
         [](const std::string& path) { writeJournalAndDie(path, 3); },
         ": its write-ahead log cannot be read where it is, so a copy of the two is read\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory directory;
        std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_all |
                                                           std::filesystem::perms::others_exec);
        std::string folder = directory.file("class");
        std::filesystem::create_directory(folder);
        std::string path = folder + "/ana.sqlite3";
        c.make(path);
        if (!c.note.empty()) {
            ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u) << "no exercise in the log";
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::others_read);
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        std::string temporary = directory.file("tmp");
        std::filesystem::create_directory(temporary);
        std::filesystem::permissions(temporary, std::filesystem::perms::all);
        auto before = contentsOf(folder);

        test::StatsRun run = runStatsAsReader({}, path, temporary);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, c.note.empty() ? "" : "tasto stats: the journal " + path + c.note);
        std::vector<std::string> lines = test::linesOf(run.out);
        ASSERT_GE(lines.size(), 2u) << run.out;
        EXPECT_EQ(lines[1].substr(0, 13), "3 exercises, ");
        EXPECT_EQ(contentsOf(folder), before);
        EXPECT_TRUE(std::filesystem::is_empty(temporary));
    }
}

}  // namespace
}  // namespace tasto
