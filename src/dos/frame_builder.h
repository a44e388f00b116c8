#pragma once
// The frames of one screen for one display: what the display shows is kept here, so that
// each frame carries only the cells that changed since the one before, and all of them
// after the display was lost.

#include <cstdint>
#include <vector>

#include "dos/devices.h"
#include "dos/frame_diff.h"
#include "dos/text_screen.h"

namespace tasto {

class FrameBuilder {
public:
    // The frame that brings the display from what it shows to `screen`; its runs hold until
    // the next call.
    Frame next(const TextScreen& screen, int columnOffset, int rowOffset, bool cursorShown);
    // What the display shows is unknown: the next frame paints every cell.
    void repaint() { repaint_ = true; }
    // The display shows `screen` already, as after it was cleared to the same blank.
    void shows(const TextScreen& screen);

private:
    // What the display shows, unless repaint_ is set.
    TextScreen::Cells shown_{};
    // The screen's write count when shown_ was taken: only rows written since can differ.
    uint64_t shownWrites_ = 0;
    bool repaint_ = true;
    std::vector<CellRun> runs_;
};

}  // namespace tasto
