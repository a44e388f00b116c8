#include "journal/character_stats_codec.h"

#include <algorithm>

namespace tasto {

namespace {

constexpr char32_t largestCharacter = 0x10FFFF;
constexpr char32_t largestKey = storedExtendedKeyBase + 255;
// Counts and times far beyond any exercise, yet safe to add up over a long journal.
constexpr uint64_t largestFigure = uint64_t{1} << 40;

void appendVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

class VarintReader {
public:
    explicit VarintReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return position_ == bytes_.size(); }

    // Nullopt when the bytes end inside the number or it exceeds `largest`. A number
    // is written in its shortest form only, so that every blob has one spelling.
    std::optional<uint64_t> next(uint64_t largest) {
        // Most numbers of a blob fit in one byte.
        if (position_ < bytes_.size() && bytes_[position_] < 0x80) {
            uint64_t value = bytes_[position_++];
            if (value > largest) return std::nullopt;
            return value;
        }
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (position_ == bytes_.size()) return std::nullopt;
            uint8_t byte = bytes_[position_++];
            uint64_t part = byte & 0x7fu;
            // Bits that would go past the 64 of the number make another spelling of it.
            if (shift > 57 && (part >> (64 - shift)) != 0) return std::nullopt;
            value |= part << shift;
            if (value > largest) return std::nullopt;
            if (!(byte & 0x80)) {
                if (byte == 0 && shift > 0) return std::nullopt;
                return value;
            }
        }
        return std::nullopt;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace

char32_t storedKey(uint16_t key) {
    if (key >= extendedKeyBase) return storedExtendedKeyBase + (key - extendedKeyBase);
    if (key < 32) return key;
    return cp852ToUnicode[key];
}

std::vector<uint8_t> encodeCharacters(const std::vector<CharacterRecord>& characters) {
    std::vector<const CharacterRecord*> ordered;
    for (const CharacterRecord& c : characters) ordered.push_back(&c);
    auto byCharacter = [](const CharacterRecord* a, const CharacterRecord* b) {
        return storedKey(a->code) < storedKey(b->code);
    };
    std::sort(ordered.begin(), ordered.end(), byCharacter);

    std::vector<uint8_t> out;
    std::vector<StoredTypedInstead> pairs;
    for (const CharacterRecord* c : ordered) {
        appendVarint(out, storedKey(c->code));
        appendVarint(out, static_cast<uint64_t>(c->expected));
        appendVarint(out, static_cast<uint64_t>(c->typedRight));
        appendVarint(out, static_cast<uint64_t>(c->missed));
        appendVarint(out, static_cast<uint64_t>(c->msToTypeRight));
        pairs.clear();
        for (const TypedInstead& typed : c->typedInstead)
            pairs.push_back({storedKey(typed.key), typed.count});
        std::sort(pairs.begin(), pairs.end(),
                  [](const auto& a, const auto& b) { return a.key < b.key; });
        appendVarint(out, pairs.size());
        for (const StoredTypedInstead& pair : pairs) {
            appendVarint(out, pair.key);
            appendVarint(out, static_cast<uint64_t>(pair.count));
        }
    }
    return out;
}

bool decodeCharacters(std::span<const uint8_t> bytes, StoredCharacters& into) {
    into.characters.clear();
    into.pairs.clear();
    VarintReader reader(bytes);
    std::optional<char32_t> previous;
    while (!reader.atEnd()) {
        auto character = reader.next(largestCharacter);
        auto expected = reader.next(largestFigure);
        auto typedRight = reader.next(largestFigure);
        auto missed = reader.next(largestFigure);
        auto ms = reader.next(largestFigure);
        auto pairCount = reader.next(bytes.size());
        if (!character || !expected || !typedRight || !missed || !ms || !pairCount) return false;
        if (previous && *character <= *previous) return false;
        if (*typedRight > *expected) return false;
        previous = static_cast<char32_t>(*character);
        StoredCharacter c{
            static_cast<char32_t>(*character), static_cast<int64_t>(*expected),
            static_cast<int64_t>(*typedRight), static_cast<int64_t>(*missed),
            static_cast<int64_t>(*ms),         static_cast<uint32_t>(into.pairs.size()),
            static_cast<uint32_t>(*pairCount)};
        std::optional<char32_t> previousKey;
        for (uint64_t i = 0; i < *pairCount; ++i) {
            auto key = reader.next(largestKey);
            auto count = reader.next(largestFigure);
            if (!key || !count) return false;
            if (previousKey && *key <= *previousKey) return false;
            previousKey = static_cast<char32_t>(*key);
            into.pairs.push_back({static_cast<char32_t>(*key), static_cast<int64_t>(*count)});
        }
        into.characters.push_back(c);
    }
    return true;
}

}  // namespace tasto
