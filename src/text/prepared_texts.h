#pragma once
// Where the prepared practice texts ta001.txt to ta132.txt are kept.

#include <string>

namespace tasto {

// The directories that hold the prepared texts, separated by ':' like PATH: the installed
// texts, then the build's own copy, so that a program run from its build directory finds
// them too. The text practice searches them after the working directory and PATH.
std::string preparedTextsDirectories();

}  // namespace tasto
