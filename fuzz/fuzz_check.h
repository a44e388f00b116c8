#pragma once
// A property every input must keep. A broken one aborts, which libFuzzer and the corpus
// driver both take as a failure and answer by saving the input.

#include <cstdio>
#include <cstdlib>

namespace tasto {

inline void fuzzCheck(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", property);
    std::abort();
}

}  // namespace tasto
