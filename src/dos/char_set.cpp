#include "dos/char_set.h"

namespace tasto {

Text CharSet::listed() const {
    Text members;
    for (int code = 30; code <= 255; ++code)
        if (contains(static_cast<uint8_t>(code))) members += static_cast<char>(code);
    return members;
}

}  // namespace tasto
