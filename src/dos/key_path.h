#pragma once
// The functions that run for every key typed in an exercise, from the key read to the
// frame's bytes written, are marked so that the linker puts them side by side in a section
// of their own. Between two keys of a person's typing the processor's caches and its
// address translations go cold, and the key's path then pays for every page of code it
// touches more than for the code on it: gathered, the path spans a few pages instead of
// some thirty spread over the whole program. Where there are no such sections (the
// browser's WebAssembly) the mark is empty.
//
// Gathered, the path is also one range of addresses the program knows: as soon as a key
// has come, the terminal asks for it, for the objects the path works on and for the stack
// around the wait, all at once (`warmKeyPath`). They then arrive side by side while the
// kernel hands the key over, instead of one miss after another as the path runs into them.

#include <cstddef>

#if defined(__ELF__)
#define TASTO_KEY_PATH [[gnu::section("tasto_key_path")]]
#else
#define TASTO_KEY_PATH
#endif

namespace tasto {

// An object the key's path works on, fetched by warmKeyPath for as long as this lives: a
// line every `stride` bytes, the whole of it by default. A few are kept; more are ignored,
// since fetching ahead only saves time.
class KeyPathData {
public:
    KeyPathData(const void* start, std::size_t bytes, std::size_t stride = 64);
    ~KeyPathData();
    KeyPathData(const KeyPathData&) = delete;
    KeyPathData& operator=(const KeyPathData&) = delete;

private:
    int slot_;
};

// Asks for the path's code, the objects kept as KeyPathData and the stack around the
// caller, without waiting for any of it.
void warmKeyPath();

}  // namespace tasto
