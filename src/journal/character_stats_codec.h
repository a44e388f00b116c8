#pragma once
// The per-character figures of one exercise, packed into the blob of its journal row.
//
// The blob is a run of entries, one for each character expected, in ascending order of
// the character; every number is an unsigned LEB128 varint in its shortest form:
//   character  expected  typed-right  missed  missed-occurrences  ms-to-type-right
//   n  n × (key  count)
// with the n keys typed instead in ascending order. A character or a key is the Unicode
// scalar value of the character, a control code (below 32) as itself, and an extended key
// as 0x110000 plus its scan code.
//
// Exercises recorded before the journal's version 2 keep the first form: no
// missed-occurrences, and `missed` counting the two codes of an extended key as two.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dos/exercise_record.h"

namespace tasto {

// Keys typed instead that are extended keys, above every Unicode value.
inline constexpr char32_t storedExtendedKeyBase = 0x110000;

enum class CharacterForm { first, second };

struct StoredTypedInstead {
    char32_t key;
    int64_t count;
};

struct StoredCharacter {
    char32_t character;
    int64_t expected;
    int64_t typedRight;
    // Wrong keys charged to it; in the first form wrong codes, an extended key two.
    int64_t missed;
    // Its positions where at least one wrong key came, at most `expected`: the share of
    // them is its miss share. Estimated in the first form (see StoredCharacters).
    int64_t missedOccurrences;
    int64_t msToTypeRight;
    // Its keys typed instead: typedInsteadKeys[firstTypedInstead] on, typedInsteadCount
    // of them.
    uint32_t firstTypedInstead;
    uint32_t typedInsteadCount;
};

// The figures of one exercise, decoded. Filled again and again by the reader, so that a
// journal of many exercises is read without an allocation for each.
struct StoredCharacters {
    std::vector<StoredCharacter> characters;
    std::vector<StoredTypedInstead> typedInsteadKeys;
    // Read from the first form: missedOccurrences is worked out from the wrong codes less
    // the extended keys among them, at least 1 where any was missed and at most expected.
    bool missedOccurrencesEstimated = false;

    std::span<const StoredTypedInstead> typedInstead(const StoredCharacter& c) const {
        return std::span(typedInsteadKeys).subspan(c.firstTypedInstead, c.typedInsteadCount);
    }
};

// The stored form of a code or key the console delivered (see ExerciseRecord).
char32_t storedKey(uint16_t key);

// The second form, the one this program writes.
std::vector<uint8_t> encodeCharacters(const std::vector<CharacterRecord>& characters);

// False for bytes that are not a blob of that form: cut short, out of order, a value out
// of range. `into` is replaced.
bool decodeCharacters(std::span<const uint8_t> bytes, CharacterForm form, StoredCharacters& into);

}  // namespace tasto
