#pragma once
// Counting that stops at the largest value its type holds: a count the screens show never
// wraps round into a negative one, however many keys come.

#include <concepts>
#include <limits>

namespace tasto {

template <std::integral Count>
constexpr void countOneMore(Count& count) {
    if (count < std::numeric_limits<Count>::max()) ++count;
}

}  // namespace tasto
