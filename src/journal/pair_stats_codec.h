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

// False for bytes that are not a blob of this form. `into` is replaced.
bool decodePairs(std::span<const uint8_t> bytes, std::vector<StoredPair>& into);

}  // namespace tasto
