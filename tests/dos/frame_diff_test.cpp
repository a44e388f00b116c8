#include "dos/frame_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>
#include <vector>

namespace tasto {
namespace {

// A run as column, row and length.
using RunPlace = std::tuple<int, int, std::size_t>;

std::vector<RunPlace> placesOf(const std::vector<CellRun>& runs) {
    std::vector<RunPlace> places;
    for (const CellRun& run : runs) places.emplace_back(run.column, run.row, run.cells.size());
    return places;
}

TEST(FrameDiff, GivesTheLongestRunsOfChangedCells) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, const char*>> writes;  // column, row, text
        std::vector<RunPlace> runs;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one cell", {{5, 3, "x"}}, {{5, 3, 1}}},
        {"side by side", {{5, 3, "xyz"}}, {{5, 3, 3}}},
        {"a cell apart", {{5, 3, "x"}, {7, 3, "y"}}, {{5, 3, 1}, {7, 3, 1}}},
        {"the row's ends", {{1, 1, "a"}, {80, 1, "b"}}, {{1, 1, 1}, {80, 1, 1}}},
        {"rows in order", {{9, 20, "late"}, {2, 2, "early"}}, {{2, 2, 5}, {9, 20, 4}}},
        {"a write of what is there", {{5, 3, "x x"}, {6, 3, " "}}, {{5, 3, 1}, {7, 3, 1}}},
    };
    for (const Case& c : cases) {
        TextScreen before, after;
        for (auto [column, row, text] : c.writes) {
            after.moveCursor(column, row);
            after.write(TextView::fromCodes(text));
        }
        std::vector<CellRun> runs;
        appendChangedRuns(before.cells(), after.cells(), runs);
        EXPECT_EQ(placesOf(runs), c.runs) << c.name;
    }
    // A colour alone is a change too.
    TextScreen before, after;
    after.moveCursor(4, 4);
    after.setForeground(14);
    after.write(" "_cp);
    std::vector<CellRun> runs;
    appendChangedRuns(before.cells(), after.cells(), runs);
    EXPECT_EQ(placesOf(runs), (std::vector<RunPlace>{{4, 4, 1}}));
}

TEST(FrameDiff, RunsAppliedToTheOldCellsGiveTheNew) {
    std::mt19937 random(11);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TextScreen screen;
    TextScreen::Cells shown = screen.cells();
    for (int frame = 0; frame < 300; ++frame) {
        for (int n = pick(0, 6); n > 0; --n) {
            screen.moveCursor(pick(1, 80), pick(1, 25));
            screen.setForeground(pick(0, 31));
            screen.write(Text(static_cast<std::size_t>(pick(1, 30)), char(pick(32, 126))));
        }
        std::vector<CellRun> runs;
        appendChangedRuns(shown, screen.cells(), runs);
        for (const CellRun& run : runs) {
            // Every cell in a run changed, and the cells beside it did not.
            for (std::size_t i = 0; i < run.cells.size(); ++i)
                ASSERT_NE(shown[run.row - 1][run.column - 1 + i], run.cells[i]) << frame;
            if (run.column > 1) {
                ASSERT_EQ(shown[run.row - 1][run.column - 2], screen.cell(run.column - 1, run.row));
            }
            int after = run.column + static_cast<int>(run.cells.size());
            if (after <= 80) {
                ASSERT_EQ(shown[run.row - 1][after - 1], screen.cell(after, run.row));
            }
        }
        applyRuns(runs, shown);
        ASSERT_EQ(shown, screen.cells()) << frame;
    }
}

// The rows written since a count hold every change: writes, clearing, scrolling.
TEST(FrameDiff, TheRowsWrittenSinceACountHoldEveryChange) {
    struct Case {
        const char* name;
        std::function<void(TextScreen&)> work;
        RowSet rows;
    };
    auto bits = [](std::initializer_list<int> rows) {
        RowSet set = 0;
        for (int row : rows) set |= RowSet{1} << (row - 1);
        return set;
    };
    const Case cases[] = {
        {"nothing", [](TextScreen&) {}, 0},
        {"a cursor move", [](TextScreen& s) { s.moveCursor(3, 9); }, 0},
        {"a write", [](TextScreen& s) { s.moveCursor(3, 9), s.write("ab"_cp); }, bits({9})},
        {"a wrap", [](TextScreen& s) { s.moveCursor(79, 2), s.write("abc"_cp); }, bits({2, 3})},
        {"a window cleared", [](TextScreen& s) { s.setWindow(5, 4, 20, 6), s.clearWindow(); },
         bits({4, 5, 6})},
        {"a window scrolled",
         [](TextScreen& s) {
             s.setWindow(1, 20, 80, 22), s.moveCursor(1, 3), s.write(TextView::fromCodes("\n"));
         },
         bits({20, 21, 22})},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        for (int row = 1; row <= 25; ++row) screen.moveCursor(1, row), screen.write("row"_cp);
        TextScreen::Cells before = screen.cells();
        uint64_t count = screen.writeCount();
        c.work(screen);
        EXPECT_EQ(rowsWrittenSince(screen, count), c.rows) << c.name;
        std::vector<CellRun> all, written;
        appendChangedRuns(before, screen.cells(), all);
        appendChangedRuns(before, screen.cells(), written, rowsWrittenSince(screen, count));
        EXPECT_EQ(placesOf(written), placesOf(all)) << c.name;
    }
}

TEST(FrameDiff, PaintsEveryRowWhenNothingIsKnown) {
    TextScreen screen;
    screen.write("x"_cp);
    std::vector<CellRun> runs;
    appendEveryRow(screen.cells(), runs);
    ASSERT_EQ(runs.size(), 25u);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(placesOf({runs[row - 1]}), (std::vector<RunPlace>{{1, row, 80}}));
        EXPECT_EQ(runs[row - 1].cells.data(), &screen.cell(1, row));
    }
}

}  // namespace
}  // namespace tasto
