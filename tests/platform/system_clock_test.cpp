#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/scoped_zone.h"

namespace tasto {
namespace {

using test::ScopedZone;

TimeOfDay byTheRules(std::time_t seconds, long microseconds) {
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(microseconds / 10000)};
}

long offsetAt(std::time_t seconds) {
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local.tm_gmtoff;
}

// Readings a few seconds to two minutes apart across a day around a transition of the
// zone, now and then a step back as when the clock is set: each the time of day that
// localtime gives.
TEST(LocalTimeOfDay, FollowsTheZoneAcrossItsTransitions) {
    struct Case {
        const char* zone;
        std::time_t transition;
        bool changes;
    };
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1774746000, true},  // 29 March 2026, 01:00 UTC
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1792890000, true},  // 25 October 2026
        {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", 1790431200, true},  // at 2:45
        {"<+0530>-5:30", 1774746000, false},  // none, half an hour off
    };
    for (const Case& c : cases) {
        ScopedZone zone(c.zone);
        EXPECT_EQ(offsetAt(c.transition - 1) != offsetAt(c.transition), c.changes) << c.zone;
        std::mt19937 random(5);
        LocalTimeOfDay local;
        std::time_t from = c.transition - 12 * 3600, to = c.transition + 12 * 3600;
        int wrong = 0;
        for (std::time_t t = from; t < to && wrong < 5;) {
            long microseconds = std::uniform_int_distribution<long>(0, 999999)(random);
            TimeOfDay expected = byTheRules(t, microseconds);
            if (!(local.at(t, microseconds) == expected)) {
                ++wrong;
                ADD_FAILURE() << c.zone << " at " << t << ": " << expected.hour << ':'
                              << expected.minute << ':' << expected.second;
            }
            t += std::uniform_int_distribution<int>(0, 20)(random) == 0
                     ? -std::uniform_int_distribution<int>(1, 600)(random)
                     : std::uniform_int_distribution<int>(1, 120)(random);
        }
    }
}

// A zone that counts leap seconds shows 23:59:60 as its own second.
TEST(LocalTimeOfDay, ShowsALeapSecond) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/right/UTC"))
        GTEST_SKIP() << "no zone with leap seconds installed";
    ScopedZone zone("right/UTC");
    const std::time_t leap = 1483228826;  // 31 December 2016, 23:59:60
    ASSERT_EQ(byTheRules(leap, 0), (TimeOfDay{23, 59, 60, 0}));
    LocalTimeOfDay local;
    for (std::time_t t = leap - 90; t < leap + 90; ++t)
        ASSERT_EQ(local.at(t, 0), byTheRules(t, 0)) << t;
}

}  // namespace
}  // namespace tasto
