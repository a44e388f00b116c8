#include "journal/pair_totals.h"

#include <algorithm>

namespace tasto {

namespace {

std::vector<PairTotals> oftenDue(std::span<const PairTotals> pairs) {
    std::vector<PairTotals> due;
    for (const PairTotals& pair : pairs)
        if (pair.expected >= pairDueAtLeast) due.push_back(pair);
    return due;
}

std::vector<PairTotals> firstOf(std::vector<PairTotals> pairs, std::size_t count) {
    if (pairs.size() > count) pairs.resize(count);
    return pairs;
}

}  // namespace

std::vector<PairTotals> PairTable::inOrder() && {
    std::sort(totals_.begin(), totals_.end(), [](const auto& a, const auto& b) {
        return a.before != b.before ? a.before < b.before : a.due < b.due;
    });
    return std::move(totals_);
}

std::vector<PairTotals> slowestPairs(std::span<const PairTotals> pairs, std::size_t count) {
    std::vector<PairTotals> timed;
    for (const PairTotals& pair : oftenDue(pairs))
        if (pair.averageMs()) timed.push_back(pair);
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& a, const auto& b) { return *a.averageMs() > *b.averageMs(); });
    return firstOf(std::move(timed), count);
}

std::vector<PairTotals> mostMissedPairs(std::span<const PairTotals> pairs, std::size_t count) {
    std::vector<PairTotals> missed;
    for (const PairTotals& pair : oftenDue(pairs))
        if (pair.missedOccurrences > 0) missed.push_back(pair);
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
        // Compared as products, so that equal shares are equal exactly.
        long double left = static_cast<long double>(a.missedOccurrences) * b.expected;
        long double right = static_cast<long double>(b.missedOccurrences) * a.expected;
        if (left != right) return left > right;
        return a.expected > b.expected;
    });
    return firstOf(std::move(missed), count);
}

}  // namespace tasto
