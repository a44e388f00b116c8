#include "platform/system_clock.h"

#include <sys/time.h>

#include <ctime>
#include <thread>

namespace tasto {

TimeOfDay SystemClock::now() {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::tm local{};
    ::localtime_r(&tv.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(tv.tv_usec / 10000)};
}

Milliseconds SystemClock::monotonic() {
    return std::chrono::duration_cast<Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleepFor(Milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace tasto
