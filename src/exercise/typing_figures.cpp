#include "exercise/typing_figures.h"

#include <algorithm>

#include "dos/key_path.h"
#include "dos/keys.h"
#include "exercise/saturating_count.h"

namespace tasto {

TASTO_KEY_PATH CharacterRecord& TypingFigures::figuresOf(uint8_t code) {
    int16_t& place = places_[code];
    if (place < 0) {
        place = static_cast<int16_t>(characters_.size());
        characters_.push_back({});
        characters_.back().code = code;
    }
    return characters_[static_cast<std::size_t>(place)];
}

// Looked up once a position, when its first key comes: a text has a few hundred pairs.
TASTO_KEY_PATH PairRecord* TypingFigures::pairDue(uint8_t due) {
    if (!before_) return nullptr;
    auto found = std::find_if(pairs_.begin(), pairs_.end(), [&](const PairRecord& p) {
        return p.before == *before_ && p.due == due;
    });
    if (found != pairs_.end()) return &*found;
    pairs_.push_back({});
    pairs_.back().before = *before_;
    pairs_.back().due = due;
    return &pairs_.back();
}

TASTO_KEY_PATH void TypingFigures::countTypedInstead(CharacterRecord& figures, uint16_t key) {
    auto& typed = figures.typedInstead;
    auto found = std::find_if(typed.begin(), typed.end(),
                              [&](const TypedInstead& t) { return t.key == key; });
    if (found == typed.end())
        typed.push_back({key, 1});
    else
        countOneMore(found->count);
}

TASTO_KEY_PATH void TypingFigures::beginPosition(CharacterRecord& figures, PairRecord* pair) {
    countOneMore(figures.expected);
    currentPair_ = -1;
    if (pair) {
        countOneMore(pair->expected);
        currentPair_ = static_cast<int>(pair - pairs_.data());
    }
    positionCounted_ = true;
    positionMissed_ = false;
}

TASTO_KEY_PATH void TypingFigures::keyRead(uint8_t expected, uint8_t code, Milliseconds at) {
    CharacterRecord& figures = figuresOf(expected);
    if (!positionCounted_) beginPosition(figures, pairDue(expected));
    PairRecord* pair = currentPair_ < 0 ? nullptr : &pairs_[static_cast<std::size_t>(currentPair_)];
    bool right = code == expected;
    // An extended key arrives as 0 and its scan code, each read as a key of its own and
    // each an error on the screen; here it is one wrong key, named by its scan code. The
    // rule takes a scan code that happens to be the character due as right, and so does
    // this.
    bool wrongKey = false;
    if (extendedKeyBegun_) {
        countTypedInstead(figures, static_cast<uint16_t>(extendedKeyBase + code));
        extendedKeyBegun_ = false;
    } else {
        countOneMore(keystrokes_);
        extendedKeyBegun_ = code == key::extendedKey;
        wrongKey = !right;
        if (wrongKey && !extendedKeyBegun_) countTypedInstead(figures, code);
    }
    if (wrongKey) {
        countOneMore(figures.missed);
        if (!positionMissed_) {
            positionMissed_ = true;
            countOneMore(figures.missedOccurrences);
            if (pair) countOneMore(pair->missedOccurrences);
        }
    }
    if (right) {
        countOneMore(figures.typedRight);
        figures.msToTypeRight += (at - dueSince_).count();
        if (pair) {
            countOneMore(pair->typedRight);
            pair->msToTypeRight += (at - dueSince_).count();
        }
    }
    if (right || code == key::escape) {
        positionCounted_ = false;
        dueSince_ = at;
        before_ = expected;
    }
}

}  // namespace tasto
