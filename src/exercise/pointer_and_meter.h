#pragma once
// The pointer over the character to be typed next and the live keys-per-minute meter,
// drawn before every key read of the typing exercises. Neither version keeps state; the
// meter shows only while the speed meter is switched on, and changes only when a key is
// read. Both put the cursor back where it was, so the caller's echo lands in the typed
// line, and leave the text colour selected when the meter was drawn.

#include <cstdint>

#include "exercise/exercise_time.h"
#include "screen/screenkit.h"

namespace tasto {

// The character drill: the model line on row 8, the typed line on row 14, `position`
// (1 to 35) at column 2 × position + 3 of both; the pointer runs over rows 9 to 13 and
// the meter stands on row 11. The rate counts `position` keys.
void showPointerAndMeter(const ExerciseStart& start, int position);

// The sentence exercise, called with its one-row typing window in force (columns 10 to 68
// of row 15): the pointer stands over `column` of that window (1 to 59, screen column
// column + 9) on the five rows above it, 10 to 14, and the meter on the middle one, 12.
// The rate counts `keyNumber` keys. The typing window is in force again afterwards.
void showSentencePointerAndMeter(const ExerciseStart& start, int column, int32_t keyNumber);

}  // namespace tasto
