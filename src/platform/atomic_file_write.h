#pragma once
// Writing a small file whole, so that no failure or crash on the way can leave a part of
// it: the bytes go to a fresh file of their own, readable and writable by the owner only,
// which is flushed to disk before it takes the file's name.

#include <cstdint>
#include <span>
#include <string>

namespace tasto {

// Makes `bytes` the content of `path`, replacing whatever file is there: the path names
// either the old file or the new one, never a half-written one. A failure ends the program
// with the fatal error report; the old file is then as it was and the fresh one removed.
void replaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Creates `path` with `bytes` as its content; false, and nothing written, when something of
// that name exists already. A failure ends the program with the fatal error report and
// leaves no file behind.
bool createFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace tasto
