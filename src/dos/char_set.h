#pragma once
// A set of the 256 character codes, one bit each: the characters a drill deals from and
// the classes the screens sort characters into. A plain 32-byte value, copied whenever it
// is passed or stored.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "dos/cp852.h"

namespace tasto {

struct CharSet {
    // Code c is bit (c mod 8) of byte (c div 8).
    std::array<uint8_t, 32> bits{};

    // The set of the codes in `codes`, e.g. CharSet::of("fjk"_cp).
    static constexpr CharSet of(TextView codes) {
        CharSet set;
        for (char code : codes) set.add(static_cast<uint8_t>(code));
        return set;
    }

    // The codes that are in any of `sets`.
    static constexpr CharSet unionOf(std::initializer_list<CharSet> sets) {
        CharSet all;
        for (const CharSet& set : sets) all.unionWith(set);
        return all;
    }

    constexpr bool contains(uint8_t code) const { return (bits[code / 8] >> (code % 8)) & 1; }
    constexpr void add(uint8_t code) { bits[code / 8] |= static_cast<uint8_t>(1 << (code % 8)); }
    constexpr void unionWith(const CharSet& other) {
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] |= other.bits[i];
    }
    constexpr bool isEmpty() const {
        for (uint8_t byte : bits)
            if (byte != 0) return false;
        return true;
    }
    constexpr void clear() { bits.fill(0); }
    constexpr int size() const {
        int members = 0;
        for (int code = 0; code < 256; ++code) members += contains(static_cast<uint8_t>(code));
        return members;
    }

    // The members from 30 to 255 in ascending code order, the order every screen lists
    // them in.
    Text listed() const;

    friend bool operator==(const CharSet&, const CharSet&) = default;
};

static_assert(sizeof(CharSet) == 32);

}  // namespace tasto
