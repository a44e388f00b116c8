#pragma once
// What changed between two frames of the screen: the runs of cells that differ, row by
// row, left to right. Every display sends only these, whatever it draws with.

#include <span>
#include <vector>

#include "dos/text_screen.h"

namespace tasto {

// Cells side by side in one row of the screen.
struct CellRun {
    int column;  // of the first cell, 1-based screen coordinates
    int row;
    std::span<const Cell> cells;
};

// Appends the longest runs of cells in which `after` differs from `before`; the runs point
// into `after`.
void appendChangedRuns(const TextScreen::Cells& before, const TextScreen::Cells& after,
                       std::vector<CellRun>& runs);
// Appends every cell of `after`, a row to a run: for a display whose contents are unknown.
void appendEveryRow(const TextScreen::Cells& after, std::vector<CellRun>& runs);
// Writes the runs into `cells`, which then hold what the runs were taken from.
void applyRuns(std::span<const CellRun> runs, TextScreen::Cells& cells);

}  // namespace tasto
