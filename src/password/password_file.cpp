#include "password/password_file.h"

namespace tasto {

namespace {

enum class Item : uint8_t { character, state, check };

struct Slot {
    Item item;
    // For a character slot: which character of the password, 1 to 12.
    uint8_t character;
    // For a character slot its amount, for a check slot its fixed value.
    uint8_t value;
};

constexpr Slot character(uint8_t number, uint8_t amount) {
    return {Item::character, number, amount};
}
constexpr Slot check(uint8_t value) {
    return {Item::check, 0, value};
}
constexpr Slot state() {
    return {Item::state, 0, 0};
}

// What each position holds, positions 1 to 20 in file order. Fixed for good: a change
// here would turn every file already written into a changed one.
constexpr std::array<Slot, passwordFileSize> layout = {{
    check(0xA7),     character(8, 4),  character(3, 11), check(0x3C),      character(11, 10),
    character(1, 7), character(6, 13), check(0xE1),      character(12, 8), state(),
    character(4, 5), check(0x58),      character(9, 12), character(2, 3),  check(0x0D),
    character(7, 9), character(10, 6), check(0x92),      character(5, 2),  check(0x6B),
}};

// The table's rules: every character once with its own small positive amount, one state
// byte, seven check bytes, and the characters neither grouped nor in password order.
consteval bool layoutKeepsItsRules() {
    int states = 0, checks = 0, characters = 0;
    std::array<bool, storedPasswordLength + 1> characterSeen{};
    std::array<bool, 32> amountSeen{};
    bool inPasswordOrder = true;
    int previousCharacter = 0, firstPosition = 0, lastPosition = 0;
    for (int position = 1; position <= static_cast<int>(layout.size()); ++position) {
        const Slot& slot = layout[static_cast<std::size_t>(position - 1)];
        if (slot.item == Item::state) ++states;
        if (slot.item == Item::check) ++checks;
        if (slot.item != Item::character) continue;
        if (slot.character < 1 || slot.character > storedPasswordLength ||
            characterSeen[slot.character])
            return false;
        if (slot.value < 1 || slot.value >= amountSeen.size() || amountSeen[slot.value])
            return false;
        characterSeen[slot.character] = amountSeen[slot.value] = true;
        if (slot.character != previousCharacter + 1) inPasswordOrder = false;
        previousCharacter = slot.character;
        if (++characters == 1) firstPosition = position;
        lastPosition = position;
    }
    bool grouped = lastPosition - firstPosition + 1 == characters;
    return states == 1 && checks == 7 && characters == static_cast<int>(storedPasswordLength) &&
           !inPasswordOrder && !grouped;
}
static_assert(layoutKeepsItsRules());

}  // namespace

Text storedPassword(TextView password) {
    Text stored(password.substr(0, storedPasswordLength));
    stored.resize(storedPasswordLength, ' ');
    return stored;
}

PasswordFileBytes encodePasswordFile(TextView password, uint8_t state) {
    Text stored = storedPassword(password);
    PasswordFileBytes bytes{};
    for (std::size_t position = 0; position < layout.size(); ++position) {
        const Slot& slot = layout[position];
        switch (slot.item) {
            case Item::character:
                // A sum past 255 wraps; the decoder's subtraction wraps it back.
                bytes[position] = static_cast<uint8_t>(
                    static_cast<uint8_t>(stored[slot.character - 1]) + slot.value);
                break;
            case Item::state:
                bytes[position] = state;
                break;
            case Item::check:
                bytes[position] = slot.value;
                break;
        }
    }
    return bytes;
}

std::optional<PasswordFileContent> decodePasswordFile(std::span<const uint8_t> bytes) {
    if (bytes.size() != passwordFileSize) return std::nullopt;
    PasswordFileContent content;
    Text password(storedPasswordLength, ' ');
    for (std::size_t position = 0; position < layout.size(); ++position) {
        const Slot& slot = layout[position];
        uint8_t byte = bytes[position];
        switch (slot.item) {
            case Item::character:
                password[slot.character - 1] =
                    static_cast<char>(static_cast<uint8_t>(byte - slot.value));
                break;
            case Item::state:
                if (byte != stateNoPassword && byte != statePasswordSet) return std::nullopt;
                content.passwordSet = byte == statePasswordSet;
                break;
            case Item::check:
                if (byte != slot.value) return std::nullopt;
                break;
        }
    }
    if (content.passwordSet) content.password = password;
    return content;
}

void writePasswordFile(FileServices& files, TextView password) {
    files.replaceFile(passwordFileName, encodePasswordFile(password, statePasswordSet));
}

bool createFreshPasswordFile(FileServices& files) {
    return files.createFile(passwordFileName, encodePasswordFile(""_cp, stateNoPassword));
}

}  // namespace tasto
