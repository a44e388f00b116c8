#pragma once
// The pairs of consecutive characters over a whole journal: how often each pair was due,
// how often its second character was missed after the first, and how long the step from
// the one to the other took; and the slowest and most missed of them.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "journal/pair_stats_codec.h"

namespace tasto {

struct PairTotals {
    char32_t before = 0;
    char32_t due = 0;
    int64_t expected = 0;
    int64_t missedOccurrences = 0;
    int64_t typedRight = 0;
    int64_t msToTypeRight = 0;

    double missShare() const {
        return expected ? static_cast<double>(missedOccurrences) / static_cast<double>(expected)
                        : 0;
    }
    std::optional<double> averageMs() const {
        if (typedRight == 0) return std::nullopt;
        return static_cast<double>(msToTypeRight) / static_cast<double>(typedRight);
    }
};

// The totals of every pair met, found by the pair: a table for pairs of Latin letters, which
// almost every exercise is made of, a map for the rest, so that a journal of many exercises
// is summed up without a search for every pair of every row.
class PairTable {
public:
    void add(const StoredPair& pair);
    // In the order of the character before, then of the one due.
    std::vector<PairTotals> inOrder() &&;

private:
    PairTotals& of(char32_t before, char32_t due);

    static constexpr char32_t latinEnd = 0x180;
    std::vector<int32_t> latin_;
    std::unordered_map<uint64_t, int32_t> others_;
    std::vector<PairTotals> totals_;
};

// A pair is judged only once it was due this often: one miss in two tries says little.
inline constexpr int64_t pairDueAtLeast = 10;
inline constexpr std::size_t pairsShown = 5;

// Of the pairs due pairDueAtLeast times or more, the `count` slowest from the one to the
// other, and the `count` whose second character was missed most often for the times it
// was due (only those missed at all), the more often due first among equals.
std::vector<PairTotals> slowestPairs(std::span<const PairTotals> pairs, std::size_t count);
std::vector<PairTotals> mostMissedPairs(std::span<const PairTotals> pairs, std::size_t count);

}  // namespace tasto
