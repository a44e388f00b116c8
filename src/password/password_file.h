#pragma once
// The password file "lozinka.dat": twenty bytes holding the password in scrambled form, a
// state byte and seven check bytes by which the program knows the file as its own and
// unchanged. One table places them; the writer, the gate and the fresh file all follow it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dos/cp852.h"
#include "dos/files.h"

namespace tasto {

inline constexpr char passwordFileName[] = "lozinka.dat";
inline constexpr std::size_t passwordFileSize = 20;
inline constexpr std::size_t storedPasswordLength = 12;

inline constexpr uint8_t stateNoPassword = '0';
inline constexpr uint8_t statePasswordSet = '1';

using PasswordFileBytes = std::array<uint8_t, passwordFileSize>;

// The password as the file keeps it: its first twelve characters, filled up with blanks.
Text storedPassword(TextView password);

// The file's bytes for the password in the state given.
PasswordFileBytes encodePasswordFile(TextView password, uint8_t state);

struct PasswordFileContent {
    bool passwordSet = false;
    // The stored password, twelve characters; empty when no password is in force, since the
    // character bytes of such a file may hold anything.
    Text password;
};

// What the bytes say, or nullopt when they are not an unchanged file of ours: the wrong
// size, a state byte neither "0" nor "1", or a check byte that differs.
std::optional<PasswordFileContent> decodePasswordFile(std::span<const uint8_t> bytes);

// Replaces "lozinka.dat" in the working directory of `files` with the file for this password, in
// the state "1". The old file stays whole until the new one is on disk; a failure ends the program
// with the fatal error report.
void writePasswordFile(FileServices& files, TextView password);

// Creates "lozinka.dat" without a password in the working directory, for a new
// installation; false, and nothing written, when a file of that name exists.
bool createFreshPasswordFile(FileServices& files);

}  // namespace tasto
