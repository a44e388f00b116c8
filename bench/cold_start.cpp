#include "cold_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "driven_program.h"
#include "support/temp_directory.h"

namespace tasto::bench {

namespace {

// Copies the file, writes the copy to the disk and asks the kernel to forget its pages: a
// copy alone would stay in the page cache, written there and not yet read from the disk.
bool coldCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, error);
    if (error) return false;
    int file = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    bool dropped = ::fsync(file) == 0 && ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(file);
    return dropped;
}

}  // namespace

std::optional<double> coldFirstScreen(const Subject& subject, std::string& failure) {
    test::TempDirectory directory("tasto-bench-cold");
    Subject cold = subject;
    cold.program = directory.path() / subject.program.filename();
    if (!coldCopy(subject.program, cold.program)) {
        failure = "no cold copy of " + subject.program.string();
        return std::nullopt;
    }
    DrivenProgram program(cold);
    if (!program.healthy()) {
        failure = *program.failure;
        return std::nullopt;
    }
    return static_cast<double>(program.firstScreen().count()) / 1000;
}

}  // namespace tasto::bench
