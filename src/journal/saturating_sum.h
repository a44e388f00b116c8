#pragma once
// Sums of a journal's figures, which may be anything a crafted file holds: they stop at the
// largest or smallest number rather than wrap.

#include <cstdint>
#include <limits>

namespace tasto {

// True when the sum stopped.
inline bool addSaturating(int64_t& total, int64_t value) {
    if (!__builtin_add_overflow(total, value, &total)) return false;
    total = value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return true;
}

}  // namespace tasto
