#pragma once
// How `tasto stats` names a character or a key typed instead (the stored form of
// character_stats_codec.h): a printable character as itself, the others by the name on
// the key.

#include <string>

namespace tasto {

std::string keyName(char32_t key);

}  // namespace tasto
