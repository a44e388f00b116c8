#pragma once
// The four fixed classes of characters: what the drills deal from, what the tally screen
// lists, and what the own letter choice and the error practice keep. They are disjoint,
// and the blank, ^, ` and ~ lie in none of them.

#include <cstdint>

#include "drill/char_set.h"

namespace tasto {

// a to z, ć č ž đ š (31 codes)
extern CharSet lowercaseClass;
// A to Z, Ć Ž Č Đ Š (31 codes)
extern CharSet uppercaseClass;
// 0 to 9
extern CharSet digitClass;
// ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] _ { | } § (30 codes)
extern CharSet signClass;

// Gives the classes their members; start-up calls it before any screen runs.
void fillCharacterClasses();

bool inAnyCharacterClass(uint8_t code);

}  // namespace tasto
