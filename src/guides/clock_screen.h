#pragma once
// The clock of the Stanje box: the time of day in big block digits, kept current.

#include <string>

namespace tasto {

// Shows the time at once and redraws it whenever the second changes, until Enter.
void showClock();

// The number (0 to 59) as two decimal digits: 7 gives "07".
std::string twoDigits(int value);

// Draws the block cells of the glyph of a digit or the colon at columns `columnOrigin` + 1
// to + 4, rows 10 to 14; its empty cells are not written.
void drawBigGlyph(char character, int columnOrigin);

}  // namespace tasto
