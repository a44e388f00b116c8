#include "dos/frame_diff.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace tasto {

// Rows are compared as bytes.
static_assert(std::has_unique_object_representations_v<Cell>);

void appendChangedRuns(const TextScreen::Cells& before, const TextScreen::Cells& after,
                       std::vector<CellRun>& runs) {
    for (std::size_t r = 0; r < after.size(); ++r) {
        const auto& was = before[r];
        const auto& now = after[r];
        // Most rows of most frames are as they were; a row compare passes them quickly.
        if (std::memcmp(was.data(), now.data(), sizeof now) == 0) continue;
        for (std::size_t c = 0; c < now.size();) {
            if (was[c] == now[c]) {
                ++c;
                continue;
            }
            std::size_t end = c + 1;
            while (end < now.size() && !(was[end] == now[end])) ++end;
            runs.push_back({static_cast<int>(c) + 1, static_cast<int>(r) + 1,
                            std::span<const Cell>(now.data() + c, end - c)});
            c = end;
        }
    }
}

void appendEveryRow(const TextScreen::Cells& after, std::vector<CellRun>& runs) {
    for (std::size_t r = 0; r < after.size(); ++r)
        runs.push_back({1, static_cast<int>(r) + 1, after[r]});
}

void applyRuns(std::span<const CellRun> runs, TextScreen::Cells& cells) {
    for (const CellRun& run : runs)
        std::copy(run.cells.begin(), run.cells.end(),
                  cells[static_cast<std::size_t>(run.row - 1)].begin() + (run.column - 1));
}

}  // namespace tasto
