#include "journal/pair_stats_codec.h"

#include <algorithm>

#include "journal/character_stats_codec.h"
#include "journal/varint.h"

namespace tasto {

namespace {

bool inOrder(char32_t beforeA, char32_t dueA, char32_t beforeB, char32_t dueB) {
    return beforeA < beforeB || (beforeA == beforeB && dueA < dueB);
}

}  // namespace

std::vector<uint8_t> encodePairs(const std::vector<PairRecord>& pairs) {
    std::vector<const PairRecord*> ordered;
    ordered.reserve(pairs.size());
    for (const PairRecord& p : pairs) ordered.push_back(&p);
    std::sort(ordered.begin(), ordered.end(), [](const PairRecord* a, const PairRecord* b) {
        return inOrder(storedKey(a->before), storedKey(a->due), storedKey(b->before),
                       storedKey(b->due));
    });
    std::vector<uint8_t> out;
    for (const PairRecord* p : ordered) {
        appendVarint(out, storedKey(p->before));
        appendVarint(out, storedKey(p->due));
        appendVarint(out, static_cast<uint64_t>(p->expected));
        appendVarint(out, static_cast<uint64_t>(p->missedOccurrences));
        appendVarint(out, static_cast<uint64_t>(p->typedRight));
        appendVarint(out, static_cast<uint64_t>(p->msToTypeRight));
    }
    return out;
}

bool decodePairs(std::span<const uint8_t> bytes, std::vector<StoredPair>& into) {
    into.clear();
    return readPairs(bytes, [&](const StoredPair& pair) { into.push_back(pair); });
}

bool pairsReadable(std::span<const uint8_t> bytes) {
    return readPairs(bytes, [](const StoredPair&) {});
}

}  // namespace tasto
