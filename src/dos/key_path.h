#pragma once
// The functions that run for every key typed in an exercise, from the key read to the
// frame's bytes written, are marked so that the linker puts them side by side in the
// program's file. Between two keys of a person's typing the processor's caches and its
// address translations go cold, and the key's path then pays for every page of code it
// touches more than for the code on it: gathered, the path spans a few pages instead of
// some thirty spread over the whole program. The section's name is one that the linker
// places with the program's other hot code; where there are no such sections (the
// browser's WebAssembly) the mark is empty.
#if defined(__ELF__)
#define TASTO_KEY_PATH [[gnu::section(".text.hot.key_path")]]
#else
#define TASTO_KEY_PATH
#endif
