#pragma once
// The pairs of consecutive characters over a whole journal: how often each pair was due,
// how often its second character was missed after the first, and how long the step from
// the one to the other took; and the slowest and most missed of them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "journal/character_pair_index.h"
#include "journal/pair_stats_codec.h"
#include "journal/saturating_sum.h"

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

// The totals of every pair met, found by the pair.
class PairTable {
public:
    void add(const StoredPair& pair) {
        PairTotals& totals = of(pair.before, pair.due);
        addSaturating(totals.expected, pair.expected);
        addSaturating(totals.missedOccurrences, pair.missedOccurrences);
        addSaturating(totals.typedRight, pair.typedRight);
        addSaturating(totals.msToTypeRight, pair.msToTypeRight);
    }
    // In the order of the character before, then of the one due.
    std::vector<PairTotals> inOrder() &&;

private:
    PairTotals& of(char32_t before, char32_t due) {
        CharacterPairIndex::Found found = index_.of(before, due);
        if (found.added) totals_.push_back({before, due});
        return totals_[found.number];
    }

    CharacterPairIndex index_;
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
