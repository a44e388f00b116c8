#include "exercise/pointer_and_meter.h"

#include "exercise/exercise_time.h"
#include "exercise/rate_bar.h"
#include "exercise/rates.h"

namespace tasto {

namespace {

constexpr uint8_t pointerTop = 30;     // ▲
constexpr uint8_t pointerShaft = 179;  // │
constexpr uint8_t pointerBottom = 31;  // ▼

// Five rows from `topRow`; the blank removes the pointer of the position before.
void drawPointer(int column, int previousColumn, int topRow) {
    for (int row = topRow; row < topRow + 5; ++row) {
        moveCursor(previousColumn, row);
        writeChar(' ');
        moveCursor(column, row);
        writeChar(row == topRow ? pointerTop : row == topRow + 4 ? pointerBottom : pointerShaft);
    }
}

// The pointer on the five rows above `typedRow`, at the screen column of the position to
// be typed; the meter on the middle row. The whole screen is the window meanwhile.
void drawPointerAndMeter(const ExerciseStart& start, int pointerColumn, int previousColumn,
                         int typedRow, int32_t keys) {
    KeptWindow caller;
    setWindow(1, 1, 80, 25);
    int topRow = typedRow - 5;
    int meterRow = topRow + 2;
    moveCursor(9, meterRow);
    writeBlanks(60);
    drawPointer(pointerColumn, previousColumn, topRow);
    if (runState().settings.speedMeterOn)
        drawRateBar(exerciseMeter(meterRow), liveKeysPerMinute(keys, secondsSince(start)));
}

}  // namespace

void showPointerAndMeter(const ExerciseStart& start, int position) {
    // Positions stand two columns apart, a character and its blank, on the typed row 14.
    drawPointerAndMeter(start, 2 * position + 3, 2 * position + 1, 14, position);
}

void showSentencePointerAndMeter(const ExerciseStart& start, int column, int32_t keyNumber) {
    Window typing = consoleScreen().window();
    int pointerColumn = typing.left + column - 1;
    drawPointerAndMeter(start, pointerColumn, pointerColumn - 1, typing.top, keyNumber);
}

}  // namespace tasto
