#include "dos/frame_builder.h"

#include "dos/key_path.h"

namespace tasto {

TASTO_KEY_PATH Frame FrameBuilder::next(const TextScreen& screen, int columnOffset, int rowOffset,
                                        bool cursorShown) {
    runs_.clear();
    if (repaint_)
        appendEveryRow(screen.cells(), runs_);
    else
        appendChangedRuns(shown_, screen.cells(), runs_, rowsWrittenSince(screen, shownWrites_));
    applyRuns(runs_, shown_);
    shownWrites_ = screen.writeCount();
    Frame frame{runs_, screen, columnOffset, rowOffset, repaint_, cursorShown};
    repaint_ = false;
    return frame;
}

void FrameBuilder::shows(const TextScreen& screen) {
    shown_ = screen.cells();
    shownWrites_ = screen.writeCount();
    repaint_ = false;
}

}  // namespace tasto
