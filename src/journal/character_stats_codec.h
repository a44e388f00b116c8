#pragma once
// The per-character figures of one exercise, packed into the blob of its journal row.
//
// The blob is a run of entries, one for each character expected, in ascending order of
// the character; every number is an unsigned LEB128 varint in its shortest form:
//   character  expected  typed-right  missed  ms-to-type-right  n  n × (key  count)
// with the n keys typed instead in ascending order. A character or a key is the Unicode
// scalar value of the character, a control code (below 32) as itself, and an extended key
// as 0x110000 plus its scan code.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dos/exercise_record.h"

namespace tasto {

// Keys typed instead that are extended keys, above every Unicode value.
inline constexpr char32_t storedExtendedKeyBase = 0x110000;

struct StoredTypedInstead {
    char32_t key;
    int64_t count;
};

struct StoredCharacter {
    char32_t character;
    int64_t expected;
    int64_t typedRight;
    int64_t missed;
    int64_t msToTypeRight;
    // Its keys typed instead: pairs[firstPair] on, pairCount of them.
    uint32_t firstPair;
    uint32_t pairCount;
};

// The figures of one exercise, decoded. Filled again and again by the reader, so that a
// journal of many exercises is read without an allocation for each.
struct StoredCharacters {
    std::vector<StoredCharacter> characters;
    std::vector<StoredTypedInstead> pairs;

    std::span<const StoredTypedInstead> typedInstead(const StoredCharacter& c) const {
        return std::span(pairs).subspan(c.firstPair, c.pairCount);
    }
};

// The stored form of a code or key the console delivered (see ExerciseRecord).
char32_t storedKey(uint16_t key);

std::vector<uint8_t> encodeCharacters(const std::vector<CharacterRecord>& characters);

// False for bytes that are not a blob of this form: cut short, out of order, a value out
// of range. `into` is replaced.
bool decodeCharacters(std::span<const uint8_t> bytes, StoredCharacters& into);

}  // namespace tasto
