#pragma once
// A set of the 256 character codes, one bit each: the characters a drill deals from and
// the classes the screens sort characters into. A plain 32-byte value, copied whenever it
// is passed or stored.

#include <array>
#include <cstdint>
#include <string_view>

#include "dos/cp852.h"

namespace tasto {

struct CharSet {
    // Code c is bit (c mod 8) of byte (c div 8).
    std::array<uint8_t, 32> bits{};

    // The set of the codes in `codes`, e.g. CharSet::of("fjk"_cp).
    static CharSet of(std::string_view codes);

    bool contains(uint8_t code) const { return (bits[code / 8] >> (code % 8)) & 1; }
    void add(uint8_t code) { bits[code / 8] |= static_cast<uint8_t>(1 << (code % 8)); }
    void unionWith(const CharSet& other);
    bool isEmpty() const;
    void clear() { bits.fill(0); }

    // The members from 30 to 255 in ascending code order, the order every screen lists
    // them in.
    Text listed() const;

    friend bool operator==(const CharSet&, const CharSet&) = default;
};

static_assert(sizeof(CharSet) == 32);

}  // namespace tasto
