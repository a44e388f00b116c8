#include "journal/journal_time.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_zone.h"

namespace tasto {
namespace {

// The local time carries the offset in force, "+00:00" where it is none, and a zone west
// of Greenwich its day before.
TEST(JournalTimes, TheLocalTimeHasTheOffsetInForce) {
    struct Case {
        const char* zone;
        std::string local;
    };
    const Case cases[] = {
        {"UTC0", "2026-12-20T02:30:00+00:00"},
        {"CET-1", "2026-12-20T03:30:00+01:00"},
        {"EST5", "2026-12-19T21:30:00-05:00"},
        {"IST-5:30", "2026-12-20T08:00:00+05:30"},
    };
    // 2026-12-20 02:30 UTC.
    auto moment = std::chrono::system_clock::from_time_t(1'797'733'800);
    for (const Case& c : cases) {
        test::ScopedZone zone(c.zone);
        JournalTimes times = journalTimes(moment);
        EXPECT_EQ(times.utc, "2026-12-20T02:30:00Z") << c.zone;
        EXPECT_EQ(times.local, c.local) << c.zone;
    }
}

}  // namespace
}  // namespace tasto
