#pragma once
// What the typing of one exercise gave each character, for the journal: how often it was
// due, the wrong keys charged to it and which keys they were, and the milliseconds from
// the moment a position was due to the right key. The typed-position rule tells it every
// key it reads.

#include <array>
#include <cstdint>
#include <vector>

#include "dos/devices.h"
#include "dos/exercise_record.h"

namespace tasto {

class TypingFigures {
public:
    // The first position is due from `start` on.
    explicit TypingFigures(Milliseconds start) : dueSince_(start) {}

    // A key read while `expected` was due. Escape, right or wrong, ends the position, as
    // the rule ends it.
    void keyRead(uint8_t expected, uint8_t code, Milliseconds at);

    const std::vector<CharacterRecord>& characters() const { return characters_; }

private:
    CharacterRecord& figuresOf(uint8_t code);
    static void countTypedInstead(CharacterRecord& figures, uint16_t key);

    std::vector<CharacterRecord> characters_;
    // Each code's place in characters_, or -1.
    std::array<int16_t, 256> places_ = [] {
        std::array<int16_t, 256> none;
        none.fill(-1);
        return none;
    }();
    Milliseconds dueSince_;
    // The position has been counted as due once.
    bool positionCounted_ = false;
    // The last wrong code was 0, the first half of an extended key.
    bool extendedKeyBegun_ = false;
};

}  // namespace tasto
