#include "exercise/pointer_and_meter.h"

#include <algorithm>
#include <string>

#include "exercise/exercise_time.h"
#include "exercise/rates.h"

namespace tasto {

namespace {

constexpr uint8_t pointerTop = 30;     // ▲
constexpr uint8_t pointerShaft = 179;  // │
constexpr uint8_t pointerBottom = 31;  // ▼
constexpr uint8_t fullBlock = 219;
constexpr uint8_t fadingShades[] = {178, 177, 176};  // ▓ ▒ ░
constexpr int largestBarRate = 250;
constexpr int ratePerBlock = 5;

// Five rows from `topRow`; the blank removes the pointer of the position before.
void drawPointer(int column, int previousColumn, int topRow) {
    for (int row = topRow; row < topRow + 5; ++row) {
        moveCursor(previousColumn, row);
        writeChar(' ');
        moveCursor(column, row);
        writeChar(row == topRow ? pointerTop : row == topRow + 4 ? pointerBottom : pointerShaft);
    }
}

// The figure on red, then the bar: a block for every five keys per minute and the three
// shades, which stay in the colour in force when there is no block.
void drawMeter(int row, int32_t rate) {
    moveCursor(3, row);
    setBackground(colour::red);
    writeChar('[');
    writeNumber(rate, 3);
    writeChar(']');
    useSchemeBackground();
    int blocks = std::max(0, std::min(rate, largestBarRate) / ratePerBlock);
    for (int i = 0; i < blocks; ++i) {
        useAccentColour();
        writeChar(fullBlock);
    }
    for (uint8_t shade : fadingShades) writeChar(shade);
    useTextColour();
}

void drawPointerAndMeter(DaySeconds start, int pointerColumn, int previousColumn, int topRow,
                         int32_t keys) {
    int meterRow = topRow + 2;
    moveCursor(9, meterRow);
    writeText(std::string(60, ' '));
    drawPointer(pointerColumn, previousColumn, topRow);
    if (runState().settings.speedMeterOn)
        drawMeter(meterRow, liveKeysPerMinute(keys, secondsSince(start)));
}

}  // namespace

void showPointerAndMeter(DaySeconds start, int position) {
    int column = cursorColumn();
    int row = cursorRow();
    // Positions stand two columns apart, a character and its blank.
    drawPointerAndMeter(start, 2 * position + 3, 2 * position + 1, 9, position);
    moveCursor(column, row);
}

void showSentencePointerAndMeter(DaySeconds start, int column, int32_t keyNumber) {
    int typingColumn = cursorColumn();
    int typingRow = cursorRow();
    setWindow(1, 1, 80, 25);
    drawPointerAndMeter(start, column + 9, column + 8, 10, keyNumber);
    setWindow(10, 15, 68, 15);
    moveCursor(typingColumn, typingRow);
}

}  // namespace tasto
