#include "round.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <random>

#include "report.h"

namespace tasto::bench {

namespace {

constexpr milliseconds idleTime(1000);

// The shared counter the preloaded library counts into: the first word of a file.
class AllocationCounter {
public:
    AllocationCounter() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tasto-bench-allocations-XXXXXX").string();
        int file = ::mkstemp(pattern.data());
        path_ = pattern;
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
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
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
    std::filesystem::path path_;
    std::atomic<std::uint64_t>* count_ = nullptr;
};

}  // namespace

std::vector<milliseconds> humanPace(unsigned seed, int keys) {
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> gap(80, 100);
    std::vector<milliseconds> gaps;
    for (int i = 0; i < keys; ++i) gaps.emplace_back(gap(random));
    return gaps;
}

std::optional<RoundFigures> measureRound(const Subject& subject,
                                         const std::vector<milliseconds>& gaps,
                                         std::string& failure) {
    DrivenProgram program(subject);
    RoundFigures figures{};
    figures.firstScreen = static_cast<double>(program.firstScreen().count()) / 1000;
    if (program.started() && program.follow(subject.toMenu)) {
        program.settle();
        microseconds before = program.cpuTime();
        program.idle(idleTime);
        figures.idleCpu = static_cast<double>((program.cpuTime() - before).count()) /
                          std::chrono::duration<double>(idleTime).count();
    }
    std::vector<double> bytes, latencies;
    microseconds cpuBefore = program.cpuTime();
    bool typed = program.started() && program.follow(subject.toTyping) &&
                 program.typeExpectedKeys(gaps, [&](const KeyAnswer& answer) {
                     bytes.push_back(static_cast<double>(answer.bytes));
                     if (answer.answered)
                         latencies.push_back(static_cast<double>(answer.latency.count()));
                 });
    if (typed && latencies.empty()) {
        failure = std::string(subject.who) + " " + subject.what + " answered no key";
        typed = false;
    }
    if (!typed) {
        if (program.failure) failure = *program.failure;
        return std::nullopt;
    }
    figures.cpuPerKey = static_cast<double>((program.cpuTime() - cpuBefore).count()) /
                        static_cast<double>(gaps.size());
    figures.bytesPerKey = spreadOf(bytes).median;
    figures.latency = spreadOf(latencies).median;
    figures.peakMemory = program.peakMemory() / (1024 * 1024);
    return figures;
}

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
        program.started() && program.follow(subject.toMenu) && program.follow(subject.toTyping);
    // Every program allocates on its way to the typing; a count of none means the counter
    // was never loaded, not that nothing was allocated.
    if (ready && counter.count() == 0) {
        failure = std::string("the allocation counter did not load into ") + subject.who;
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
