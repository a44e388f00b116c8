#include "exercise/pointer_and_meter.h"

#include <algorithm>

#include "dos/key_path.h"
#include "exercise/exercise_time.h"
#include "exercise/rate_bar.h"
#include "exercise/rates.h"

namespace tasto {

namespace {

// The stretch of the meter's row that each drawing clears.
constexpr int meterBlankFrom = 9;
constexpr int meterBlankTo = 68;

constexpr uint8_t pointerTop = 30;     // ▲
constexpr uint8_t pointerShaft = 179;  // │
constexpr uint8_t pointerBottom = 31;  // ▼

// Five rows from `topRow`; the blank removes the pointer of the position before.
TASTO_KEY_PATH void drawPointer(int column, int previousColumn, int topRow) {
    for (int row = topRow; row < topRow + 5; ++row) {
        moveCursor(previousColumn, row);
        writeChar(' ');
        moveCursor(column, row);
        writeChar(row == topRow ? pointerTop : row == topRow + 4 ? pointerBottom : pointerShaft);
    }
}

// The pointer on the five rows above `typedRow`, at the screen column of the position to
// be typed; the meter on the middle row. The whole screen is the window meanwhile.
TASTO_KEY_PATH void drawPointerAndMeter(const ExerciseStart& start, int pointerColumn,
                                        int previousColumn, int typedRow, int32_t keys) {
    KeptWindow caller;
    setWindow(1, 1, 80, 25);
    int topRow = typedRow - 5;
    int meterRow = topRow + 2;
    RateBar meter = exerciseMeter(meterRow);
    bool meterShown = runState().settings.speedMeterOn;
    int32_t rate = meterShown ? liveKeysPerMinute(keys, secondsSince(start)) : 0;
    // The meter's row is blank from column 9 to 68 but for the pointer and the meter: the
    // cells the bar is drawn over are left to it, and only those after it are blanked.
    int blankFrom = meterShown ? std::max(meterBlankFrom, rateBarEnd(meter, rate)) : meterBlankFrom;
    moveCursor(blankFrom, meterRow);
    writeBlanks(meterBlankTo + 1 - blankFrom);
    drawPointer(pointerColumn, previousColumn, topRow);
    if (meterShown) drawRateBar(meter, rate);
}

}  // namespace

TASTO_KEY_PATH void showPointerAndMeter(const ExerciseStart& start, int position) {
    // Positions stand two columns apart, a character and its blank, on the typed row 14.
    drawPointerAndMeter(start, 2 * position + 3, 2 * position + 1, 14, position);
}

TASTO_KEY_PATH void showSentencePointerAndMeter(const ExerciseStart& start, int column,
                                                int32_t keyNumber) {
    Window typing = consoleScreen().window();
    int pointerColumn = typing.left + column - 1;
    drawPointerAndMeter(start, pointerColumn, pointerColumn - 1, typing.top, keyNumber);
}

}  // namespace tasto
