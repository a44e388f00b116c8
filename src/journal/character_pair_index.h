#pragma once
// Numbers for pairs of characters or keys, 0, 1, 2, … in the order they are first met, so
// that a journal of many exercises is summed up without a search for every pair of every
// row. The first letters met below U+0180, which almost every exercise is made of, get
// numbers of their own, and a pair of two of them is found in a table small enough to
// stay in the processor's cache while the rows stream through it; a map holds the rest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tasto {

class CharacterPairIndex {
public:
    struct Found {
        std::size_t number;
        // Met for the first time: its number is the count of those met before.
        bool added;
    };

    // Inline for a pair of letters of the table met before, as almost every pair is; the
    // rest is out of line, so that the loop over a row's pairs keeps its registers.
    Found of(char32_t first, char32_t second) {
        if (first < latinEnd && second < latinEnd) {
            unsigned a = letters_[first], b = letters_[second];
            if (a && b)
                if (int32_t number = pairs_[(a - 1) * lettersKept + (b - 1)]; number >= 0)
                    return {static_cast<std::size_t>(number), false};
        }
        return ofAnother(first, second);
    }

private:
    Found ofAnother(char32_t first, char32_t second);
    // The letter's place in the table, 1 on; 0 when it has none.
    unsigned letterOf(char32_t character);

    static constexpr char32_t latinEnd = 0x180;
    static constexpr unsigned lettersKept = 128;
    std::array<uint8_t, latinEnd> letters_{};
    unsigned lettersMet_ = 0;
    // Made with the first letter, so that a reader that sums no pairs makes no table.
    std::vector<int32_t> pairs_;
    std::unordered_map<uint64_t, int32_t> others_;
    int32_t count_ = 0;
};

}  // namespace tasto
