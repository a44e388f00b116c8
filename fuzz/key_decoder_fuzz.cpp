// Whatever bytes a terminal sends, the keys must come out as whole DOS codes, at most one
// code per byte, and the same however the reads happen to cut the bytes, so long as no
// read ends on an Escape: that one is the Escape key, never the start of an Alt chord.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ansi/key_decoder.h"
#include "dos/keys.h"
#include "fuzz_check.h"

namespace tasto {
namespace {

using Codes = std::vector<uint8_t>;

// The second codes of the extended keys that sequences give: the function and editing keys,
// alone and with modifiers, and Shift+Tab.
bool isSequenceCode(uint8_t code) {
    for (const key::ModifiedKey& k : key::modifiedKeys)
        if (code == k.plain || code == k.shift || code == k.ctrl || code == k.alt) return true;
    return code == key::backTab;
}

// ... and those Alt chords give.
bool isAltCode(uint8_t code) {
    return key::altKeyOf(code) || code == key::otherAltChord;
}

Codes fed(KeyDecoder& decoder, std::string_view bytes) {
    Codes codes;
    decoder.feed(bytes, codes);
    return codes;
}

Codes finished(KeyDecoder& decoder) {
    Codes codes;
    decoder.finish(codes);
    return codes;
}

void append(Codes& codes, const Codes& more) {
    codes.insert(codes.end(), more.begin(), more.end());
}

// The bytes fed in pieces whose lengths `pieceAt` chooses, stretched so that none but the
// last ends on an Escape, then the pause after them.
template <typename PieceAt>
Codes decodeInPieces(KeyDecoder& decoder, std::string_view bytes, PieceAt pieceAt) {
    Codes codes;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = std::max<std::size_t>(1, pieceAt(at));
        while (at + length < bytes.size() && bytes[at + length - 1] == '\x1b') ++length;
        append(codes, fed(decoder, bytes.substr(at, length)));
        at += length;
    }
    append(codes, finished(decoder));
    fuzzCheck(!decoder.pending(), "the pause leaves nothing waiting");
    return codes;
}

Codes decodeWhole(std::string_view bytes) {
    KeyDecoder decoder;
    return decodeInPieces(decoder, bytes, [&](std::size_t) { return bytes.size(); });
}

void checkWholeKeys(const Codes& codes, std::size_t byteCount, bool chords) {
    // Every key takes at least one byte: an extended key takes two (a chord) or more.
    fuzzCheck(codes.size() <= byteCount, "no more codes than bytes");
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != key::extendedKey) continue;
        fuzzCheck(i + 1 < codes.size(), "an extended key has its second code");
        uint8_t code = codes[++i];
        fuzzCheck(isSequenceCode(code) || (chords && isAltCode(code)),
                  chords ? "an extended key is one the program knows"
                         : "an Escape that ends its read makes no chord");
    }
}

}  // namespace
}  // namespace tasto

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tasto;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const Codes whole = decodeWhole(bytes);
    checkWholeKeys(whole, bytes.size(), true);

    // One byte per read, as a slow line delivers them, with empty reads between.
    KeyDecoder slow;
    Codes codes;
    for (char byte : bytes) {
        fuzzCheck(fed(slow, {}).empty(), "an empty read gives no key");
        append(codes, fed(slow, std::string_view(&byte, 1)));
    }
    append(codes, finished(slow));
    fuzzCheck(!slow.pending(), "the pause leaves nothing waiting");
    checkWholeKeys(codes, bytes.size(), false);

    // After the pause the decoder starts afresh, whatever was left unfinished.
    fuzzCheck(fed(slow, "a\x1b[A") == Codes{'a', key::extendedKey, key::up},
              "a decoder after its pause reads like a new one");

    // Reads cut where the bytes themselves say, and two reads cut at points along the bytes
    // (at each one of a short input).
    KeyDecoder uneven;
    fuzzCheck(
        decodeInPieces(uneven, bytes, [&](std::size_t at) { return 1 + data[at] % 7u; }) == whole,
        "reads of uneven lengths give the keys of one read");
    std::size_t step = std::max<std::size_t>(1, bytes.size() / 8);
    for (std::size_t cut = 1; cut < bytes.size(); cut += step) {
        KeyDecoder twice;
        fuzzCheck(
            decodeInPieces(twice, bytes,
                           [&](std::size_t at) { return at == 0 ? cut : bytes.size(); }) == whole,
            "two reads give the keys of one read");
    }
    return 0;
}
