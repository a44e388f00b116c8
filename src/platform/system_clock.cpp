#include "platform/system_clock.h"

#include <sys/auxv.h>
#include <sys/time.h>
#include <time.h>

#include <thread>

#include "dos/key_path.h"

namespace tasto {

TASTO_KEY_PATH TimeOfDay LocalTimeOfDay::at(std::time_t seconds, long microseconds) {
    int hundredths = static_cast<int>(microseconds / 10000);
    if (!minuteKnown_ || seconds < minuteStart_ || seconds - minuteStart_ >= 60) {
        std::tm local{};
        ::localtime_r(&seconds, &local);
        // A leap second ends its minute at :60; the next reading looks the minute up again.
        if (local.tm_sec >= 60) {
            minuteKnown_ = false;
            return {local.tm_hour, local.tm_min, local.tm_sec, hundredths};
        }
        minuteKnown_ = true;
        minuteStart_ = seconds - local.tm_sec;
        hour_ = local.tm_hour;
        minute_ = local.tm_min;
    }
    return {hour_, minute_, static_cast<int>(seconds - minuteStart_), hundredths};
}

namespace {

// The system's code that reads its clocks without a system call (the vDSO), mapped into
// every process: two pages, and before them the pages of the clocks' data. Every key reads
// the clock; warmed with the key's path, a line of each data page is enough to have its
// address translated. A kernel that lays them out otherwise costs nothing: those fetches
// fall on nothing and are dropped.
constexpr std::size_t pageBytes = 4096;
constexpr std::size_t vdsoCodeBytes = 2 * pageBytes;
constexpr std::size_t vdsoDataBytes = 6 * pageBytes;

const char* vdsoAddress() {
    // The system gives the address as a number.
    return reinterpret_cast<const char*>(  // NOLINT(performance-no-int-to-ptr)
        ::getauxval(AT_SYSINFO_EHDR));
}

}  // namespace

SystemClock::SystemClock() : SystemClock(vdsoAddress()) {}

SystemClock::SystemClock(const char* vdso)
    : vdsoCode_(vdso, vdso != nullptr ? vdsoCodeBytes : 0),
      vdsoData_(vdso != nullptr ? vdso - vdsoDataBytes : nullptr,
                vdso != nullptr ? vdsoDataBytes : 0, pageBytes) {}

TASTO_KEY_PATH TimeOfDay SystemClock::now() {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    return local_.at(tv.tv_sec, tv.tv_usec);
}

// The steady clock's reading, taken from the system directly: every key typed reads it,
// and the library's own function for it lies far from the rest of the key's path.
TASTO_KEY_PATH Milliseconds SystemClock::monotonic() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::duration_cast<Milliseconds>(std::chrono::seconds(now.tv_sec) +
                                                    std::chrono::nanoseconds(now.tv_nsec));
}

void SystemClock::sleepFor(Milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace tasto
