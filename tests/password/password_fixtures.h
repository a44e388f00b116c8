/*
 * Makes password file images, moves them to and from disk, and finds out which byte holds what.
 * Tests plant an image before a session starts and compare the file byte for byte afterwards. The
 * layout is found by encoding two inputs that differ in one thing and comparing the results, so no
 * offset is written down here. I/O failures and a codec that breaks the one-byte-per-item rule end
 * in an exception.
 */
#pragma once
// Password files for the tests: made by the codec or altered byte by byte, written into a
// session's directory and read back, and the file's layout as the codec shows it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "password/password_file.h"

namespace tasto::test {

using FileBytes = std::vector<uint8_t>;

inline FileBytes passwordFileFor(TextView password, uint8_t state = statePasswordSet) {
    PasswordFileBytes bytes = encodePasswordFile(password, state);
    return {bytes.begin(), bytes.end()};
}

inline void writeBytes(const std::filesystem::path& file, const FileBytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this check covers them as
    // well as the flush.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

inline FileBytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::size_t> differingPositions(const PasswordFileBytes& a,
                                                   const PasswordFileBytes& b) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) positions.push_back(i);
    return positions;
}

// Where the codec puts each item (0-based offsets), found by changing one thing at a time.
struct FoundLayout {
    std::array<std::size_t, storedPasswordLength> characterAt{};
    std::size_t stateAt = 0;
    std::vector<std::size_t> checksAt;
};

inline FoundLayout findLayout() {
    const Text base(storedPasswordLength, 'a');
    const PasswordFileBytes reference = encodePasswordFile(base, statePasswordSet);
    FoundLayout layout;
    std::array<bool, passwordFileSize> taken{};
    // Turning character k from 'a' to 'b' must change exactly one byte, and that byte is its
    // place. A check byte that depended on the characters would change too, and the search would
    // throw.
    for (std::size_t k = 0; k < storedPasswordLength; ++k) {
        Text changed = base;
        changed[k] = 'b';
        std::vector<std::size_t> moved =
            differingPositions(reference, encodePasswordFile(changed, statePasswordSet));
        if (moved.size() != 1)
            throw std::logic_error("a character does not have one position of its own");
        layout.characterAt[k] = moved[0];
        taken[moved[0]] = true;
    }
    std::vector<std::size_t> moved =
        differingPositions(reference, encodePasswordFile(base, stateNoPassword));
    if (moved.size() != 1)
        throw std::logic_error("the state does not have one position of its own");
    layout.stateAt = moved[0];
    taken[moved[0]] = true;
    // Bytes claimed neither by a character nor by the state count as check bytes, in ascending
    // order. With 20 bytes, 12 characters and one state, seven are left.
    for (std::size_t i = 0; i < passwordFileSize; ++i)
        if (!taken[i]) layout.checksAt.push_back(i);
    return layout;
}

}  // namespace tasto::test
