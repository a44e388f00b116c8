#pragma once
// The three signals as the program must sound them, written out here on their own so that
// a slip in the program's tables shows.

#include <array>

#include "dos/devices.h"

namespace tasto::test {

inline constexpr std::array<ToneStep, 1> warningSteps = {{{800, 500}}};
inline constexpr std::array<ToneStep, 4> errorSteps = {
    {{250, 100}, {200, 100}, {150, 100}, {100, 100}}};
inline constexpr std::array<ToneStep, 9> farewellSteps = {{{500, 180},
                                                           {1000, 160},
                                                           {1500, 140},
                                                           {2000, 120},
                                                           {2500, 100},
                                                           {3000, 80},
                                                           {3500, 60},
                                                           {4000, 40},
                                                           {4500, 20}}};

}  // namespace tasto::test
