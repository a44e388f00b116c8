#include "drill/random_draw.h"

#include "screen/console.h"

namespace tasto {

uint16_t randomBelow(uint16_t n) {
    uint32_t& seed = runState().randomSeed;
    seed = seed * 134775813u + 1u;
    auto high = static_cast<uint16_t>(seed >> 16);
    return n == 0 ? 0 : static_cast<uint16_t>(high % n);
}

uint8_t drawFromCharSet(const CharSet& characters) {
    for (;;) {
        auto code = static_cast<uint8_t>(randomBelow(225) + 30);
        if (characters.contains(code)) return code;
    }
}

}  // namespace tasto
