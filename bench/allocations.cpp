#include "allocations.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>

#include "driven_program.h"
#include "support/temp_directory.h"

namespace tasto::bench {

namespace {

// The shared counter the preloaded library counts into: the first word of a file.
class AllocationCounter {
public:
    AllocationCounter() {
        int file = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0) return;
        if (::ftruncate(file, sizeof(std::uint64_t)) == 0) {
            void* shared =
                ::mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
            if (shared != MAP_FAILED) count_ = static_cast<std::atomic<std::uint64_t>*>(shared);
        }
        ::close(file);
    }
    ~AllocationCounter() {
        if (count_ != nullptr) ::munmap(count_, sizeof(std::uint64_t));
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    bool ready() const { return count_ != nullptr; }
    std::vector<std::string> environment() const {
        return {std::string("LD_PRELOAD=") + ALLOCATION_COUNTER,
                "TASTO_BENCH_ALLOCATIONS=" + path_.string()};
    }
    std::uint64_t count() const { return count_->load(); }

private:
    test::TempDirectory directory_{"tasto-bench-allocations"};
    std::filesystem::path path_ = directory_.path() / "count";
    std::atomic<std::uint64_t>* count_ = nullptr;
};

}  // namespace

std::optional<std::vector<double>> allocationsPerKey(const Subject& subject,
                                                     const std::vector<milliseconds>& gaps,
                                                     int steadyFrom, std::string& failure) {
    AllocationCounter counter;
    if (!counter.ready()) {
        failure = "no shared allocation counter";
        return std::nullopt;
    }
    DrivenProgram program(subject, counter.environment());
    std::vector<double> perKey;
    std::uint64_t before = counter.count();
    int position = 0;
    bool ready =
        program.healthy() && program.follow(subject.toMenu) && program.follow(subject.toTyping);
    // Every program allocates on its way to the typing; a count of none means the counter
    // was never loaded, not that nothing was allocated.
    if (ready && counter.count() == 0) {
        failure = "the allocation counter did not load into " + subject.who;
        return std::nullopt;
    }
    bool typed = ready && program.typeExpectedKeys(gaps, [&](const KeyAnswer&) {
        std::uint64_t now = counter.count();
        if (++position >= steadyFrom) perKey.push_back(static_cast<double>(now - before));
        before = now;
    });
    if (!typed) {
        failure = *program.failure;
        return std::nullopt;
    }
    return perKey;
}

}  // namespace tasto::bench
