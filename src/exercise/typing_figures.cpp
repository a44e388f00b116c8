#include "exercise/typing_figures.h"

#include <algorithm>

#include "dos/keys.h"
#include "exercise/saturating_count.h"

namespace tasto {

CharacterRecord& TypingFigures::figuresOf(uint8_t code) {
    int16_t& place = places_[code];
    if (place < 0) {
        place = static_cast<int16_t>(characters_.size());
        characters_.push_back({});
        characters_.back().code = code;
    }
    return characters_[static_cast<std::size_t>(place)];
}

void TypingFigures::countTypedInstead(CharacterRecord& figures, uint16_t key) {
    auto& typed = figures.typedInstead;
    auto found = std::find_if(typed.begin(), typed.end(),
                              [&](const TypedInstead& t) { return t.key == key; });
    if (found == typed.end())
        typed.push_back({key, 1});
    else
        countOneMore(found->count);
}

void TypingFigures::keyRead(uint8_t expected, uint8_t code, Milliseconds at) {
    CharacterRecord& figures = figuresOf(expected);
    if (!positionCounted_) {
        ++figures.expected;
        positionCounted_ = true;
    }
    bool right = code == expected;
    if (!right) countOneMore(figures.missed);
    // An extended key arrives as 0 and its scan code, each read as a key of its own and
    // each an error; it is one key typed instead, named by its scan code. The rule takes
    // a scan code that happens to be the character due as right, and so does this.
    if (extendedKeyBegun_) {
        countTypedInstead(figures, static_cast<uint16_t>(extendedKeyBase + code));
        extendedKeyBegun_ = false;
    } else if (code == key::extendedKey) {
        extendedKeyBegun_ = true;
    } else if (!right) {
        countTypedInstead(figures, code);
    }
    if (right) {
        ++figures.typedRight;
        figures.msToTypeRight += (at - dueSince_).count();
    }
    if (right || code == key::escape) {
        positionCounted_ = false;
        dueSince_ = at;
    }
}

}  // namespace tasto
