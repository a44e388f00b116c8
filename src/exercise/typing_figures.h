#pragma once
// What the typing of one exercise gave each character and each pair of consecutive
// characters, for the journal: how often it was due, the wrong keys charged to it and
// which keys they were, how many of its positions took more than the right key, and the
// milliseconds from the moment a position was due to the right key. The typed-position
// rule tells it every key it reads.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "dos/devices.h"
#include "dos/exercise_record.h"

namespace tasto {

class TypingFigures {
public:
    // The first of the exercise's `positions` is due from `start` on. Each position brings
    // at most one character and one pair not met before, so room for them all is taken
    // here and no key of the typing allocates.
    TypingFigures(Milliseconds start, std::size_t positions) : dueSince_(start) {
        characters_.reserve(std::min(positions, places_.size()));
        pairs_.reserve(positions);
    }

    // A key read while `expected` was due, at the moment it reached the program. Escape,
    // right or wrong, ends the position, as the rule ends it.
    void keyRead(uint8_t expected, uint8_t code, Milliseconds at);

    const std::vector<CharacterRecord>& characters() const { return characters_; }
    const std::vector<PairRecord>& pairs() const { return pairs_; }
    // Every key read, an extended key (two codes) one.
    int32_t keystrokes() const { return keystrokes_; }

private:
    CharacterRecord& figuresOf(uint8_t code);
    PairRecord* pairDue(uint8_t due);
    static void countTypedInstead(CharacterRecord& figures, uint16_t key);
    void beginPosition(CharacterRecord& figures, PairRecord* pair);

    std::vector<CharacterRecord> characters_;
    // Each code's place in characters_, or -1.
    std::array<int16_t, 256> places_ = [] {
        std::array<int16_t, 256> none;
        none.fill(-1);
        return none;
    }();
    std::vector<PairRecord> pairs_;
    // The place in pairs_ of the position now due, or -1 for the first position.
    int currentPair_ = -1;
    // The character of the position before, once one has ended.
    std::optional<uint8_t> before_;
    Milliseconds dueSince_;
    int32_t keystrokes_ = 0;
    // The position has been counted as due once.
    bool positionCounted_ = false;
    // A wrong key has come at this position.
    bool positionMissed_ = false;
    // The last wrong code was 0, the first half of an extended key.
    bool extendedKeyBegun_ = false;
};

}  // namespace tasto
