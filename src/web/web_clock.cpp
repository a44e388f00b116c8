#include "web/web_clock.h"

#include <emscripten.h>

namespace tasto {

namespace {

// clang-format off
EM_JS(double, webMillisecondsSinceMidnight, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
           now.getMilliseconds();
});
// clang-format on

}  // namespace

TimeOfDay WebClock::now() {
    auto ms = static_cast<long>(webMillisecondsSinceMidnight());
    return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
            static_cast<int>(ms / 1000 % 60), static_cast<int>(ms / 10 % 100)};
}

// The page's performance clock, which the user's setting of the time of day never moves.
Milliseconds WebClock::monotonic() {
    return Milliseconds(static_cast<long long>(emscripten_get_now()));
}

void WebClock::sleepFor(Milliseconds duration) {
    emscripten_sleep(duration.count() > 0 ? static_cast<unsigned>(duration.count()) : 0);
}

}  // namespace tasto
