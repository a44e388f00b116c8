#pragma once
// The start prompt of the typing exercises: the outline under the exercise's heading, a
// footer and a line that say how to start, and the wait in which Space starts the
// exercise and Escape leaves it.

#include "dos/cp852.h"

namespace tasto {

struct StartPrompt {
    TextView footer;
    // The line stands at column 3 of this row.
    int row;
    TextView line;
};

// Draws the prompt with `heading` centred on row 1; the text colour is in force afterwards,
// for whatever else the exercise shows before it waits.
void drawStartPrompt(const StartPrompt& prompt, TextView heading);

// Parks the cursor and reads keys until Space (true) or Escape (false), which the prompt's
// footer names; every other key is taken and ignored.
bool waitForStart(const StartPrompt& prompt);

}  // namespace tasto
