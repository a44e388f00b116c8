#pragma once
// Where the prepared practice texts ta001.txt to ta132.txt are kept.

#include <string>
#include <string_view>

namespace tasto {

// The directory of the prepared texts for the program whose own file is `programPath`: the
// build's copy for the program in the build tree; beside any other, where an install puts
// them (<prefix>/bin/tasto, <prefix>/share/tasto/texts), so that an installed tree still
// finds them when moved or unpacked elsewhere; for a program among the working directory's
// files (the browser's), there. Empty when the program's file is unknown.
// The text practice searches it after the working directory and PATH.
std::string preparedTextsDirectory(std::string_view programPath);

}  // namespace tasto
