// Whatever a file named lozinka.dat holds: the program accepts exactly the twenty-byte files
// whose state byte and check bytes are its own, an accepted file with a password is the
// file that password gives, and any password comes back from its file as stored.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "fuzz_check.h"
#include "password/password_file.h"

namespace tasto {
namespace {

enum class Held { character, state, check };

// Found from the encoder alone: a position no password changes holds a check byte, and
// the one position the state changes holds the state.
struct FileLayout {
    std::array<Held, passwordFileSize> held{};
    PasswordFileBytes fixedValues{};
};

FileLayout findLayout() {
    FileLayout layout;
    PasswordFileBytes a = encodePasswordFile("aaaaaaaaaaaa"_cp, stateNoPassword);
    PasswordFileBytes b = encodePasswordFile("bbbbbbbbbbbb"_cp, stateNoPassword);
    PasswordFileBytes set = encodePasswordFile("aaaaaaaaaaaa"_cp, statePasswordSet);
    int states = 0, checks = 0;
    for (std::size_t i = 0; i < passwordFileSize; ++i) {
        if (a[i] != set[i]) {
            layout.held[i] = Held::state;
            ++states;
        } else if (a[i] == b[i]) {
            layout.held[i] = Held::check;
            layout.fixedValues[i] = a[i];
            ++checks;
        }
    }
    fuzzCheck(states == 1 && checks == 7, "the file has one state byte and seven check bytes");
    return layout;
}

bool looksLikeOurs(std::span<const uint8_t> bytes, const FileLayout& layout) {
    if (bytes.size() != passwordFileSize) return false;
    for (std::size_t i = 0; i < passwordFileSize; ++i) {
        if (layout.held[i] == Held::state && bytes[i] != stateNoPassword &&
            bytes[i] != statePasswordSet)
            return false;
        if (layout.held[i] == Held::check && bytes[i] != layout.fixedValues[i]) return false;
    }
    return true;
}

void checkJudgement(std::span<const uint8_t> bytes, const FileLayout& layout) {
    std::optional<PasswordFileContent> content = decodePasswordFile(bytes);
    fuzzCheck(content.has_value() == looksLikeOurs(bytes, layout),
              "only a file of our size, state and check bytes is accepted");
    if (!content) return;
    if (!content->passwordSet) {
        fuzzCheck(content->password.empty(), "a file without a password gives none");
        return;
    }
    fuzzCheck(content->password.size() == storedPasswordLength,
              "a stored password has 12 characters");
    PasswordFileBytes again = encodePasswordFile(content->password, statePasswordSet);
    fuzzCheck(std::equal(again.begin(), again.end(), bytes.begin()),
              "an accepted file is the file of its password");
}

void checkRoundTrip(TextView typed) {
    Text stored = storedPassword(typed);
    fuzzCheck(stored.size() == storedPasswordLength, "a stored password has 12 characters");
    fuzzCheck(stored.substr(0, typed.size()) == typed.substr(0, storedPasswordLength),
              "a stored password begins with what was typed");
    fuzzCheck(
        stored.find_first_not_of(' ', std::min(typed.size(), storedPasswordLength)) == Text::npos,
        "a stored password is filled up with blanks");

    std::optional<PasswordFileContent> set =
        decodePasswordFile(encodePasswordFile(typed, statePasswordSet));
    fuzzCheck(set && set->passwordSet && set->password == stored,
              "a password comes back from its file as stored");
    std::optional<PasswordFileContent> none =
        decodePasswordFile(encodePasswordFile(typed, stateNoPassword));
    fuzzCheck(none && !none->passwordSet && none->password.empty(),
              "a file without a password is accepted whatever its characters");
}

}  // namespace
}  // namespace tasto

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tasto;
    static const FileLayout layout = findLayout();
    // The input as it stands, so that a read past its end is a read past the buffer.
    checkJudgement(std::span<const uint8_t>(data, size), layout);
    checkRoundTrip(TextView::fromCodes({reinterpret_cast<const char*>(data), size}));
    return 0;
}
