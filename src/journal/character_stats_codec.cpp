/*
 * Packs the per-character figures of an exercise into varints and reads them back. Encoding writes
 * the second form only; decoding takes the first as well, which lacks the count of missed
 * occurrences, and estimates that figure. Both directions rest on one rule: characters, and the
 * wrong keys within each, stand in strictly rising order of their stored keys. The encoder sorts
 * to meet it and the decoder refuses bytes that break it.
 */
#include "journal/character_stats_codec.h"

#include <algorithm>

#include "journal/varint.h"

namespace tasto {

namespace {

constexpr char32_t largestCharacter = 0x10FFFF;
constexpr char32_t largestKey = storedExtendedKeyBase + 255;

// What the first form lacks, from what it has: each extended key among the wrong codes
// counted twice, and one position can take several wrong keys.
int64_t estimatedOccurrences(const StoredCharacter& c,
                             std::span<const StoredTypedInstead> typedInstead) {
    // A character never due (a damaged or crafted row) was never missed either.
    if (c.missed == 0 || c.expected == 0) return 0;
    int64_t extendedKeys = 0;
    for (const StoredTypedInstead& typed : typedInstead)
        if (typed.key >= storedExtendedKeyBase) extendedKeys += typed.count;
    // With 5 misses, 10 due and an extended key counted 2, the estimate is 3. It is at least 1,
    // since something was missed, and at most the times the character was due.
    return std::clamp<int64_t>(c.missed - extendedKeys, 1, std::max<int64_t>(c.expected, 1));
}

}  // namespace

// Extended keys move to a range of their own, codes below 32 keep their number, and the rest
// become the Unicode character of their code page 852 code.
char32_t storedKey(uint16_t key) {
    if (key >= extendedKeyBase) return storedExtendedKeyBase + (key - extendedKeyBase);
    if (key < 32) return key;
    return cp852ToUnicode[key];
}

std::vector<uint8_t> encodeCharacters(const std::vector<CharacterRecord>& characters) {
    // Sorting pointers leaves the caller's records in their order and avoids copying their lists
    // of wrong keys.
    std::vector<const CharacterRecord*> ordered;
    ordered.reserve(characters.size());
    for (const CharacterRecord& c : characters) ordered.push_back(&c);
    auto byCharacter = [](const CharacterRecord* a, const CharacterRecord* b) {
        // Compares stored keys, not codes, because the order of code page 852 differs from that of
        // Unicode.
        return storedKey(a->code) < storedKey(b->code);
    };
    std::sort(ordered.begin(), ordered.end(), byCharacter);

    std::vector<uint8_t> out;
    std::vector<StoredTypedInstead> typedKeys;
    for (const CharacterRecord* c : ordered) {
        appendVarint(out, storedKey(c->code));
        appendVarint(out, static_cast<uint64_t>(c->expected));
        appendVarint(out, static_cast<uint64_t>(c->typedRight));
        appendVarint(out, static_cast<uint64_t>(c->missed));
        appendVarint(out, static_cast<uint64_t>(c->missedOccurrences));
        appendVarint(out, static_cast<uint64_t>(c->msToTypeRight));
        typedKeys.clear();
        for (const TypedInstead& typed : c->typedInstead)
            typedKeys.push_back({storedKey(typed.key), typed.count});
        std::sort(typedKeys.begin(), typedKeys.end(),
                  [](const auto& a, const auto& b) { return a.key < b.key; });
        // The length goes ahead of the pairs, as the decoder has no other mark for where they end.
        appendVarint(out, typedKeys.size());
        for (const StoredTypedInstead& typed : typedKeys) {
            appendVarint(out, typed.key);
            appendVarint(out, static_cast<uint64_t>(typed.count));
        }
    }
    return out;
}

// Empty input succeeds with no characters. On false, the records read before the fault remain in
// the result, so a caller must not use it.
bool decodeCharacters(std::span<const uint8_t> bytes, CharacterForm form, StoredCharacters& into) {
    into.characters.clear();
    into.typedInsteadKeys.clear();
    into.missedOccurrencesEstimated = form == CharacterForm::first;
    VarintReader reader(bytes);
    bool first = true;
    uint64_t previous = 0;
    while (!reader.atEnd()) {
        uint64_t character, expected, typedRight, missed, occurrences = 0, ms, typedCount;
        // The fields are read in the order encodeCharacters writes them. The first form skips the
        // occurrences, which stay 0; reading them there would shift the fields that follow.
        if (!reader.read(character, largestCharacter) ||
            !reader.read(expected, largestStoredFigure) ||
            !reader.read(typedRight, largestStoredFigure) ||
            !reader.read(missed, largestStoredFigure) ||
            (form == CharacterForm::second && !reader.read(occurrences, largestStoredFigure)) ||
            !reader.read(ms, largestStoredFigure) || !reader.read(typedCount, bytes.size()))
            return false;
        // The flag lets character 0 come first, which a comparison with the initial 0 would
        // refuse.
        if (!first && character <= previous) return false;
        if (typedRight > expected) return false;
        if (occurrences > expected || occurrences > missed) return false;
        first = false;
        previous = character;
        // The wrong keys of all characters share one list, and a record keeps its start and length
        // there. The start is taken before the loop below appends: after 3 keys of earlier
        // characters it is 3.
        StoredCharacter c{static_cast<char32_t>(character),
                          static_cast<int64_t>(expected),
                          static_cast<int64_t>(typedRight),
                          static_cast<int64_t>(missed),
                          static_cast<int64_t>(occurrences),
                          static_cast<int64_t>(ms),
                          static_cast<uint32_t>(into.typedInsteadKeys.size()),
                          static_cast<uint32_t>(typedCount)};
        uint64_t previousKey = 0;
        for (uint64_t i = 0; i < typedCount; ++i) {
            uint64_t key, count;
            if (!reader.read(key, largestKey) || !reader.read(count, largestStoredFigure))
                return false;
            if (i > 0 && key <= previousKey) return false;
            previousKey = key;
            into.typedInsteadKeys.push_back(
                {static_cast<char32_t>(key), static_cast<int64_t>(count)});
        }
        // Has to follow the loop, as the estimate reads the wrong keys just appended.
        if (form == CharacterForm::first)
            c.missedOccurrences = estimatedOccurrences(c, into.typedInstead(c));
        into.characters.push_back(c);
    }
    return true;
}

}  // namespace tasto
