#pragma once
// The four fixed classes of characters: what the drills deal from, what the tally screen
// lists, and what the own letter choice and the error practice keep. They are disjoint,
// and the blank, ^, ` and ~ lie in none of them.

#include <cstdint>

#include "dos/char_set.h"

namespace tasto {

namespace detail {

constexpr CharSet codeRange(uint8_t first, uint8_t last) {
    CharSet set;
    for (int code = first; code <= last; ++code) set.add(static_cast<uint8_t>(code));
    return set;
}

}  // namespace detail

// a to z, ć č ž đ š (31 codes)
inline constexpr CharSet lowercaseClass =
    CharSet::unionOf({detail::codeRange('a', 'z'), CharSet::of("ćčžđš"_cp)});
// A to Z, Ć Ž Č Đ Š (31 codes)
inline constexpr CharSet uppercaseClass =
    CharSet::unionOf({detail::codeRange('A', 'Z'), CharSet::of("ĆŽČĐŠ"_cp)});
// 0 to 9
inline constexpr CharSet digitClass = detail::codeRange('0', '9');
// ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] _ { | } § (30 codes)
inline constexpr CharSet signClass = CharSet::unionOf(
    {detail::codeRange('!', '/'), detail::codeRange(':', '@'), CharSet::of("[\\]_{|}§"_cp)});

constexpr bool inAnyCharacterClass(uint8_t code) {
    return lowercaseClass.contains(code) || uppercaseClass.contains(code) ||
           digitClass.contains(code) || signClass.contains(code);
}

}  // namespace tasto
