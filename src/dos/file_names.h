#pragma once
// File names as DOS compares them: TA001.TXT and ta001.txt are one name. Names are UTF-8,
// as file systems keep them today; a byte of no UTF-8 character stands for itself.

#include <string_view>

namespace tasto {

// Whether the two names differ in case at most: the letters of ASCII and of the Latin
// blocks that code page 852 draws from, Croatian č ć đ š ž among them.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tasto
