#pragma once
// The figures of the pairs of consecutive characters of one exercise, packed into the
// pairs blob of its journal row (exercises recorded before the journal's version 2 have
// none).
//
// The blob is a run of entries, one for each pair, in ascending order of the character
// before and then of the one due; every number is an unsigned LEB128 varint in its
// shortest form, a character as in the per-character blob (character_stats_codec.h):
//   before  due  expected  missed-occurrences  typed-right  ms-to-type-right

#include <cstdint>
#include <span>
#include <vector>

#include "dos/exercise_record.h"
#include "journal/varint.h"

namespace tasto {

struct StoredPair {
    char32_t before;
    char32_t due;
    // Positions of `due` that followed a position of `before`.
    int64_t expected;
    // Those of them where at least one wrong key came, at most `expected`.
    int64_t missedOccurrences;
    int64_t typedRight;
    // From the right key of `before` to the right key of `due`, over the typedRight ones.
    int64_t msToTypeRight;
};

std::vector<uint8_t> encodePairs(const std::vector<PairRecord>& pairs);

// Calls `take` with every pair of the blob, in its order; false for bytes that are not a
// blob of this form, where it stops at the first entry that is not, so that what `take`
// was given of such a blob is worth nothing.
template <typename Take>
bool readPairs(std::span<const uint8_t> bytes, Take&& take);

// False for bytes that are not a blob of this form. `into` is replaced.
bool decodePairs(std::span<const uint8_t> bytes, std::vector<StoredPair>& into);

// Whether the bytes are a blob of this form, for a reader that shows no pairs yet leaves
// out what cannot be read as any other reader does.
bool pairsReadable(std::span<const uint8_t> bytes);

template <typename Take>
bool readPairs(std::span<const uint8_t> bytes, Take&& take) {
    constexpr uint64_t largestCharacter = 0x10FFFF;
    VarintReader reader(bytes);
    uint64_t lastBefore = 0, lastDue = 0;
    bool first = true;
    while (!reader.atEnd()) {
        uint64_t before, due, expected, missed, typedRight, ms;
        if (!reader.read(before, largestCharacter) || !reader.read(due, largestCharacter) ||
            !reader.read(expected, largestStoredFigure) ||
            !reader.read(missed, largestStoredFigure) ||
            !reader.read(typedRight, largestStoredFigure) || !reader.read(ms, largestStoredFigure))
            return false;
        if (missed > expected || typedRight > expected) return false;
        // In ascending order, each pair once.
        if (!first && (before < lastBefore || (before == lastBefore && due <= lastDue)))
            return false;
        first = false;
        lastBefore = before;
        lastDue = due;
        take(StoredPair{static_cast<char32_t>(before), static_cast<char32_t>(due),
                        static_cast<int64_t>(expected), static_cast<int64_t>(missed),
                        static_cast<int64_t>(typedRight), static_cast<int64_t>(ms)});
    }
    return true;
}

}  // namespace tasto
