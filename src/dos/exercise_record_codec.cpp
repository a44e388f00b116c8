#include "dos/exercise_record_codec.h"

#include <type_traits>

namespace tasto {

namespace {

class Writer {
public:
    template <typename Integer>
    void integer(Integer value) {
        auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
        for (std::size_t i = 0; i < sizeof(Integer); ++i)
            bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    void text(const Text& text) {
        integer(static_cast<uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads what Writer wrote, each read false where the bytes left are too few.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <typename Integer>
    bool integer(Integer& value) {
        if (left() < sizeof(Integer)) return false;
        std::make_unsigned_t<Integer> bits = 0;
        for (std::size_t i = 0; i < sizeof(Integer); ++i)
            bits |= static_cast<decltype(bits)>(static_cast<decltype(bits)>(bytes_[next_ + i])
                                                << (8 * i));
        next_ += sizeof(Integer);
        value = static_cast<Integer>(bits);
        return true;
    }
    bool text(Text& text) {
        uint32_t size = 0;
        if (!integer(size) || left() < size) return false;
        text = Text::fromCodes(std::string(bytes_.begin() + next_, bytes_.begin() + next_ + size));
        next_ += size;
        return true;
    }
    // A count of items of at least `itemSize` bytes each, no more than the bytes left hold.
    bool count(uint32_t& count, std::size_t itemSize) {
        return integer(count) && left() / itemSize >= count;
    }
    bool atEnd() const { return left() == 0; }

private:
    std::size_t left() const { return bytes_.size() - next_; }

    std::span<const uint8_t> bytes_;
    std::size_t next_ = 0;
};

constexpr std::size_t typedInsteadSize = sizeof(uint16_t) + sizeof(int32_t);
constexpr std::size_t characterSize = 1 + 4 * sizeof(int32_t) + sizeof(int64_t) + sizeof(uint32_t);
constexpr std::size_t pairSize = 2 + 3 * sizeof(int32_t) + sizeof(int64_t);

}  // namespace

std::vector<uint8_t> encodeExerciseRecord(const ExerciseRecord& exercise) {
    Writer out;
    out.integer(static_cast<uint8_t>(exercise.kind));
    out.text(exercise.detail);
    out.integer(exercise.keys);
    out.integer(exercise.keystrokes);
    out.integer(static_cast<uint8_t>(exercise.errors.has_value()));
    out.integer(exercise.errors.value_or(0));
    out.integer(exercise.durationSeconds);
    out.integer(exercise.keysPerMinute);
    out.integer(exercise.wordsPerMinute);
    out.text(exercise.rating);
    out.integer(static_cast<uint32_t>(exercise.characters.size()));
    for (const CharacterRecord& character : exercise.characters) {
        out.integer(character.code);
        out.integer(character.expected);
        out.integer(character.typedRight);
        out.integer(character.missed);
        out.integer(character.missedOccurrences);
        out.integer(character.msToTypeRight);
        out.integer(static_cast<uint32_t>(character.typedInstead.size()));
        for (const TypedInstead& instead : character.typedInstead) {
            out.integer(instead.key);
            out.integer(instead.count);
        }
    }
    out.integer(static_cast<uint32_t>(exercise.pairs.size()));
    for (const PairRecord& pair : exercise.pairs) {
        out.integer(pair.before);
        out.integer(pair.due);
        out.integer(pair.expected);
        out.integer(pair.missedOccurrences);
        out.integer(pair.typedRight);
        out.integer(pair.msToTypeRight);
    }
    return out.take();
}

std::optional<ExerciseRecord> decodeExerciseRecord(std::span<const uint8_t> bytes) {
    Reader in(bytes);
    ExerciseRecord exercise;
    uint8_t kind = 0, hasErrors = 0;
    int32_t errors = 0;
    uint32_t characters = 0;
    bool read = in.integer(kind) && in.text(exercise.detail) && in.integer(exercise.keys) &&
                in.integer(exercise.keystrokes) && in.integer(hasErrors) && in.integer(errors) &&
                in.integer(exercise.durationSeconds) && in.integer(exercise.keysPerMinute) &&
                in.integer(exercise.wordsPerMinute) && in.text(exercise.rating) &&
                in.count(characters, characterSize);
    if (!read || kind > static_cast<uint8_t>(ExerciseKind::speedTest) || hasErrors > 1)
        return std::nullopt;
    exercise.kind = static_cast<ExerciseKind>(kind);
    if (hasErrors) exercise.errors = errors;
    exercise.characters.resize(characters);
    for (CharacterRecord& character : exercise.characters) {
        uint32_t typedInstead = 0;
        if (!(in.integer(character.code) && in.integer(character.expected) &&
              in.integer(character.typedRight) && in.integer(character.missed) &&
              in.integer(character.missedOccurrences) && in.integer(character.msToTypeRight) &&
              in.count(typedInstead, typedInsteadSize)))
            return std::nullopt;
        character.typedInstead.resize(typedInstead);
        for (TypedInstead& instead : character.typedInstead)
            if (!(in.integer(instead.key) && in.integer(instead.count))) return std::nullopt;
    }
    uint32_t pairs = 0;
    if (!in.count(pairs, pairSize)) return std::nullopt;
    exercise.pairs.resize(pairs);
    for (PairRecord& pair : exercise.pairs)
        if (!(in.integer(pair.before) && in.integer(pair.due) && in.integer(pair.expected) &&
              in.integer(pair.missedOccurrences) && in.integer(pair.typedRight) &&
              in.integer(pair.msToTypeRight)))
            return std::nullopt;
    if (!in.atEnd()) return std::nullopt;
    return exercise;
}

}  // namespace tasto
