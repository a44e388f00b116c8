#pragma once
// Sets the time zone for one test and puts the old one back, the C library told of both.

#include <time.h>

#include "support/scoped_environment.h"

namespace tasto::test {

class ScopedZone {
public:
    explicit ScopedZone(const char* zone) : zone_("TZ", zone) { ::tzset(); }

private:
    struct ReadAgain {
        ~ReadAgain() { ::tzset(); }
    };
    // Members go in the reverse order: the zone is put back first, then read again.
    ReadAgain readAgain_;
    ScopedEnvironment zone_;
};

}  // namespace tasto::test
