#include "dos/frame_diff.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dos/key_path.h"

namespace tasto {

namespace {

using Row = std::array<Cell, TextScreen::columns>;

// Rows are compared as bytes, the cells of a word at a time.
static_assert(std::has_unique_object_representations_v<Cell>);
constexpr std::size_t cellsPerWord = sizeof(uint64_t) / sizeof(Cell);
static_assert(TextScreen::columns % cellsPerWord == 0);

uint64_t wordAt(const Row& row, std::size_t column) {
    uint64_t word;
    std::memcpy(&word, row.data() + column, sizeof word);
    return word;
}

// The first cell from `column` on in which the rows differ, or the row's end.
TASTO_KEY_PATH std::size_t nextDifference(const Row& was, const Row& now, std::size_t column) {
    for (; column % cellsPerWord != 0; ++column)
        if (!(was[column] == now[column])) return column;
    for (; column < now.size(); column += cellsPerWord) {
        uint64_t differs = wordAt(was, column) ^ wordAt(now, column);
        if (differs == 0) continue;
        int bit = std::endian::native == std::endian::little ? std::countr_zero(differs)
                                                             : std::countl_zero(differs);
        return column + static_cast<std::size_t>(bit) / (8 * sizeof(Cell));
    }
    return now.size();
}

}  // namespace

TASTO_KEY_PATH void appendChangedRuns(const TextScreen::Cells& before,
                                      const TextScreen::Cells& after, std::vector<CellRun>& runs,
                                      RowSet rows) {
    for (std::size_t r = 0; r < after.size(); ++r) {
        if ((rows & (RowSet{1} << r)) == 0) continue;
        const Row& was = before[r];
        const Row& now = after[r];
        for (std::size_t c = nextDifference(was, now, 0); c < now.size();) {
            std::size_t end = c + 1;
            while (end < now.size() && !(was[end] == now[end])) ++end;
            runs.push_back({static_cast<int>(c) + 1, static_cast<int>(r) + 1,
                            std::span<const Cell>(now.data() + c, end - c)});
            c = end < now.size() ? nextDifference(was, now, end) : end;
        }
    }
}

TASTO_KEY_PATH RowSet rowsWrittenSince(const TextScreen& screen, uint64_t count) {
    RowSet rows = 0;
    for (int row = 1; row <= TextScreen::rows; ++row)
        if (screen.rowWrittenAt(row) > count) rows |= RowSet{1} << (row - 1);
    return rows;
}

void appendEveryRow(const TextScreen::Cells& after, std::vector<CellRun>& runs) {
    for (std::size_t r = 0; r < after.size(); ++r)
        runs.push_back({1, static_cast<int>(r) + 1, after[r]});
}

TASTO_KEY_PATH void applyRuns(std::span<const CellRun> runs, TextScreen::Cells& cells) {
    for (const CellRun& run : runs)
        std::copy(run.cells.begin(), run.cells.end(),
                  cells[static_cast<std::size_t>(run.row - 1)].begin() + (run.column - 1));
}

}  // namespace tasto
