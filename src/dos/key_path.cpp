#include "dos/key_path.h"

#include <array>

#if defined(__ELF__)
// The linker's bounds of the section the mark fills, under the names it gives them; weak,
// so that a program without a marked function still links, and then fetches no code.
[[gnu::weak]] extern const char keyPathStart[] __asm__("__start_tasto_key_path");
[[gnu::weak]] extern const char keyPathEnd[] __asm__("__stop_tasto_key_path");
#endif

namespace tasto {

namespace {

constexpr std::size_t lineBytes = 64;

struct Span {
    const char* start = nullptr;
    std::size_t bytes = 0;
    std::size_t stride = lineBytes;
};

std::array<Span, 4> kept{};

#if defined(__ELF__)
// Once the wait that calls warmKeyPath returns, the key's path runs in the frames of its
// callers just above and a few kilobytes below.
constexpr std::size_t stackBelow = 6 * 1024;
constexpr std::size_t stackAbove = 2 * 1024;

// A fetch ahead never faults: one that falls outside what is mapped is dropped.
TASTO_KEY_PATH void fetch(Span span) {
    for (std::size_t at = 0; at < span.bytes; at += span.stride)
        __builtin_prefetch(span.start + at);
}
#endif

}  // namespace

KeyPathData::KeyPathData(const void* start, std::size_t bytes, std::size_t stride) : slot_(-1) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].bytes != 0) continue;
        kept[i] = {static_cast<const char*>(start), bytes, stride};
        slot_ = static_cast<int>(i);
        return;
    }
}

KeyPathData::~KeyPathData() {
    if (slot_ >= 0) kept[static_cast<std::size_t>(slot_)] = {};
}

TASTO_KEY_PATH void warmKeyPath() {
#if defined(__ELF__)
    if (keyPathStart != nullptr)
        fetch({keyPathStart, static_cast<std::size_t>(keyPathEnd - keyPathStart)});
    for (const Span& span : kept) fetch(span);
    const char* frame = static_cast<const char*>(__builtin_frame_address(0));
    fetch({frame - stackBelow, stackBelow + stackAbove});
#endif
}

}  // namespace tasto
