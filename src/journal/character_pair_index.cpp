/*
 * Numbers the pairs that the inline lookup could not answer, giving new letters a place on the
 * way.
 */
#include "journal/character_pair_index.h"

namespace tasto {

unsigned CharacterPairIndex::letterOf(char32_t character) {
    if (character >= latinEnd) return 0;
    uint8_t& letter = letters_[character];
    // Once all places are taken, later letters stay at 0 and their pairs go to the map. A place
    // never changes, so neither does a pair's home.
    if (!letter && lettersMet_ < lettersKept) {
        // A letter with a place has its row and column in the table.
        if (pairs_.empty()) pairs_.assign(lettersKept * lettersKept, -1);
        letter = static_cast<uint8_t>(++lettersMet_);
    }
    return letter;
}

CharacterPairIndex::Found CharacterPairIndex::ofAnother(char32_t first, char32_t second) {
    unsigned a = letterOf(first), b = letterOf(second);
    int32_t* number;
    if (a && b) {
        number = &pairs_[(a - 1) * lettersKept + (b - 1)];
    } else {
        // The first character fills the upper half, so order matters.
        number = &others_.try_emplace((uint64_t{first} << 32) | second, -1).first->second;
    }
    if (*number >= 0) return {static_cast<std::size_t>(*number), false};
    *number = count_++;
    return {static_cast<std::size_t>(*number), true};
}

}  // namespace tasto
