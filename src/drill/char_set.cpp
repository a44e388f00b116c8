#include "drill/char_set.h"

#include <algorithm>

namespace tasto {

CharSet CharSet::of(std::string_view codes) {
    CharSet set;
    for (char code : codes) set.add(static_cast<uint8_t>(code));
    return set;
}

void CharSet::unionWith(const CharSet& other) {
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] |= other.bits[i];
}

bool CharSet::isEmpty() const {
    return std::all_of(bits.begin(), bits.end(), [](uint8_t byte) { return byte == 0; });
}

Text CharSet::listed() const {
    Text members;
    for (int code = 30; code <= 255; ++code)
        if (contains(static_cast<uint8_t>(code))) members += static_cast<char>(code);
    return members;
}

}  // namespace tasto
