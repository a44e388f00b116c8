#pragma once
// The keyboard chart of the Uvod box: which finger strikes which key.

#include <cstdint>
#include <string_view>

#include "dos/cp852.h"

namespace tasto {

// Draws the chart and stays until Enter.
void showFingerChart();

// One solid 5 by 3 block per label, 7 columns apart from `firstColumn`, each with its label
// in the middle cell; the text colour and the scheme's background are in force afterwards.
void drawKeyRow(int firstColumn, int topRow, uint8_t blockColour, uint8_t labelColour,
                uint8_t labelBackground, TextView labels);

// The line characters that `pattern` selects on `row`: its character number n (from 1)
// stands for the cell at column `columnOrigin` + n. Any other character leaves its cell as
// it is, so the lines fall only into the gaps around what is already drawn.
void drawFingerLines(int columnOrigin, int row, std::string_view pattern);

}  // namespace tasto
