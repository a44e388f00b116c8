#pragma once
// File names as DOS compares them: TA001.TXT and ta001.txt are one name. Names are UTF-8,
// as file systems keep them today; a byte of no UTF-8 character stands for itself.

#include <string>
#include <string_view>

#include "dos/files.h"

namespace tasto {

// Whether the two names differ in case at most: the letters of ASCII and of the Latin
// blocks that code page 852 draws from, Croatian č ć đ š ž among them.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// `name` itself when the working directory holds such a file, else the first directory of
// `directories` (separated by ':') that holds it, joined to the name with '/'; empty when
// there is none. A directory never matches. Where no place holds the name as given, the
// same places are searched again for it in any case, as DOS names match.
std::string searchPath(FileServices& files, const std::string& name, std::string_view directories);

}  // namespace tasto
