#pragma once
// What changed between two frames of the screen: the runs of cells that differ, row by
// row, left to right. Every display sends only these, whatever it draws with.

#include <cstdint>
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

// Rows of the screen as bits, row r as bit r - 1.
using RowSet = uint32_t;
constexpr RowSet everyRow = (RowSet{1} << TextScreen::rows) - 1;

// Appends the longest runs of cells in which `after` differs from `before`, in the rows of
// `rows` (the others are the same in both); the runs point into `after`.
void appendChangedRuns(const TextScreen::Cells& before, const TextScreen::Cells& after,
                       std::vector<CellRun>& runs, RowSet rows = everyRow);
// The rows of the screen written since its write count was `count`.
RowSet rowsWrittenSince(const TextScreen& screen, uint64_t count);
// Appends every cell of `after`, a row to a run: for a display whose contents are unknown.
void appendEveryRow(const TextScreen::Cells& after, std::vector<CellRun>& runs);
// Writes the runs into `cells`, which then hold what the runs were taken from.
void applyRuns(std::span<const CellRun> runs, TextScreen::Cells& cells);

}  // namespace tasto
