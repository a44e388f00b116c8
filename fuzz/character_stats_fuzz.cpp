// Whatever the blobs of a journal row hold: the reader never reads past them, takes only
// blobs of the forms the program writes or wrote (characters, pairs and keys in order, a
// character never typed right or missed more often than it was due), and a blob it takes
// in the form it writes now is, byte for byte, the blob the program writes for the figures
// read from it.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "journal/character_stats_codec.h"
#include "journal/pair_stats_codec.h"

namespace tasto {
namespace {

// The code the console delivers for a stored character or key, if there is one.
std::optional<uint16_t> consoleKey(char32_t stored) {
    if (stored >= storedExtendedKeyBase) return extendedKeyBase + (stored - storedExtendedKeyBase);
    if (stored < 32) return static_cast<uint16_t>(stored);
    if (auto code = unicodeToCp852(stored)) return *code;
    return std::nullopt;
}

bool fitsInt32(int64_t value) {
    return value <= std::numeric_limits<int32_t>::max();
}

// The figures as the program records them; nullopt where they hold what it cannot.
std::optional<std::vector<CharacterRecord>> asRecorded(const StoredCharacters& stored) {
    std::vector<CharacterRecord> records;
    for (const StoredCharacter& c : stored.characters) {
        auto code = consoleKey(c.character);
        if (!code || *code >= extendedKeyBase) return std::nullopt;
        if (!fitsInt32(c.expected) || !fitsInt32(c.missed)) return std::nullopt;
        CharacterRecord record{static_cast<uint8_t>(*code),
                               static_cast<int32_t>(c.expected),
                               static_cast<int32_t>(c.typedRight),
                               static_cast<int32_t>(c.missed),
                               static_cast<int32_t>(c.missedOccurrences),
                               c.msToTypeRight,
                               {}};
        for (const StoredTypedInstead& typed : stored.typedInstead(c)) {
            auto key = consoleKey(typed.key);
            if (!key || !fitsInt32(typed.count)) return std::nullopt;
            record.typedInstead.push_back({*key, static_cast<int32_t>(typed.count)});
        }
        records.push_back(record);
    }
    return records;
}

void checkCharacters(std::span<const uint8_t> bytes, CharacterForm form) {
    StoredCharacters stored;
    if (!decodeCharacters(bytes, form, stored)) return;
    std::size_t keys = 0;
    for (std::size_t i = 0; i < stored.characters.size(); ++i) {
        const StoredCharacter& c = stored.characters[i];
        fuzzCheck(i == 0 || stored.characters[i - 1].character < c.character,
                  "characters come in order, each once");
        fuzzCheck(c.typedRight <= c.expected, "never typed right more often than due");
        fuzzCheck(c.missedOccurrences <= c.expected, "never missed more often than due");
        fuzzCheck(c.firstTypedInstead == keys, "a character's keys follow the ones before");
        keys += c.typedInsteadCount;
        auto typed = stored.typedInstead(c);
        for (std::size_t k = 1; k < typed.size(); ++k)
            fuzzCheck(typed[k - 1].key < typed[k].key, "keys come in order, each once");
    }
    fuzzCheck(keys == stored.typedInsteadKeys.size(),
              "every key typed instead belongs to a character");
    if (form != CharacterForm::second) return;
    if (auto records = asRecorded(stored)) {
        std::vector<uint8_t> again = encodeCharacters(*records);
        fuzzCheck(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
                  "a blob taken is the blob its figures are written as");
    }
}

void checkPairs(std::span<const uint8_t> bytes) {
    std::vector<StoredPair> stored;
    if (!decodePairs(bytes, stored)) return;
    std::vector<PairRecord> records;
    for (const StoredPair& p : stored) {
        fuzzCheck(p.missedOccurrences <= p.expected && p.typedRight <= p.expected,
                  "a pair is never missed or typed right more often than due");
        auto before = consoleKey(p.before);
        auto due = consoleKey(p.due);
        if (!before || !due || *before >= extendedKeyBase || *due >= extendedKeyBase) return;
        if (!fitsInt32(p.expected)) return;
        records.push_back({static_cast<uint8_t>(*before), static_cast<uint8_t>(*due),
                           static_cast<int32_t>(p.expected),
                           static_cast<int32_t>(p.missedOccurrences),
                           static_cast<int32_t>(p.typedRight), p.msToTypeRight});
    }
    std::vector<uint8_t> again = encodePairs(records);
    fuzzCheck(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
              "a blob of pairs taken is the blob its figures are written as");
}

}  // namespace
}  // namespace tasto

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    tasto::checkCharacters(bytes, tasto::CharacterForm::first);
    tasto::checkCharacters(bytes, tasto::CharacterForm::second);
    tasto::checkPairs(bytes);
    return 0;
}
