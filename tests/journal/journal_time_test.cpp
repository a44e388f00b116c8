#include "journal/journal_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace tasto {
namespace {

// The zone of the test's own choosing, and the one before it again afterwards.
class InZone {
public:
    explicit InZone(const char* zone) {
        if (const char* was = ::getenv("TZ")) before_ = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~InZone() {
        if (before_)
            ::setenv("TZ", before_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;

private:
    std::optional<std::string> before_;
};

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
        InZone zone(c.zone);
        JournalTimes times = journalTimes(moment);
        EXPECT_EQ(times.utc, "2026-12-20T02:30:00Z") << c.zone;
        EXPECT_EQ(times.local, c.local) << c.zone;
    }
}

}  // namespace
}  // namespace tasto
