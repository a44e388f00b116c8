#include "drill/character_drill.h"

#include <array>
#include <cstdint>

#include "drill/random_draw.h"
#include "exercise/exercise_results.h"
#include "exercise/exercise_time.h"
#include "exercise/pointer_and_meter.h"
#include "exercise/start_prompt.h"
#include "exercise/typed_position.h"
#include "screen/screenkit.h"

namespace tasto {

namespace {

constexpr int groupCount = 9;
constexpr int groupLength = 3;
// Every group and its blank; the last blank is dealt but never typed.
constexpr int dealtPositions = groupCount * (groupLength + 1);
constexpr int typedPositions = dealtPositions - 1;

using ExpectedCodes = std::array<uint8_t, dealtPositions + 1>;  // positions 1 to 36

constexpr StartPrompt startPrompt{"< SPACE - početak vježbe >  < ESC - izlaz >"_cp, 5,
                                  "Za početak pritisnite <SPACE> !"_cp};

// False when the user leaves with Escape.
bool showStartScreen(const DrillSetup& setup) {
    drawStartPrompt(startPrompt, setup.heading);
    if (setup.phraseLetters) {
        writeAtLeft(3, "U ovoj frazi se bavite slovima: "_cp);
        useAccentColour();
        for (char code : setup.characters.listed()) {
            writeChar(static_cast<uint8_t>(code));
            writeChar(' ');
        }
        useTextColour();
    }
    return waitForStart(startPrompt);
}

// Redraws the frame over the start footer, which the typing footer is shorter than, and
// covers the start prompt; row 3 stays as it is.
ExpectedCodes deal(const DrillSetup& setup) {
    useTextColour();
    drawSingleFrame(1, 1, 79, 25);
    useAccentColour();
    writeCentred(1, setup.heading);
    writeCentred(25, "< ESC - izlaz >"_cp);
    writeAtLeft(5, "Iza svaka 3 znaka stavite razmak :                "_cp);
    useTextColour();
    moveCursor(5, 8);
    ExpectedCodes expected{};
    int position = 1;
    for (int group = 0; group < groupCount; ++group) {
        for (int i = 0; i < groupLength; ++i) {
            uint8_t code = drawFromCharSet(setup.characters);
            writeChar(code);
            writeChar(' ');
            expected[position++] = code;
        }
        expected[position++] = ' ';
        writeText("  "_cp);
    }
    return expected;
}

int16_t typeDealtLine(const ExpectedCodes& expected, const ExerciseStart& start,
                      TypingFigures& typing) {
    int16_t errorCount = 0;
    moveCursor(5, 14);
    for (int position = 1; position <= typedPositions; ++position) {
        uint8_t code = typeExpected(expected[position], errorCount, typing,
                                    [&] { showPointerAndMeter(start, position); });
        writeChar(' ');
        if (code == key::escape) break;
    }
    return errorCount;
}

}  // namespace

void runCharacterDrill(const DrillSetup& setup) {
    do {
        if (!showStartScreen(setup)) return;
        ExerciseStart start = startExercise();
        ExpectedCodes expected = deal(setup);
        TypingFigures typing(readMillisecondClock(), typedPositions);
        int16_t errorCount = typeDealtLine(expected, start, typing);
        // The rates count all 35 keys, also when Escape cut the typing short.
        int32_t duration = resultDuration(start);
        ShownResults shown = showResults(errorCount, duration, typedPositions);
        journalResults(setup.identity, shown, showRating(drillRating, errorCount, duration),
                       typing);
    } while (askToContinue(setup.continueQuestion));
}

}  // namespace tasto
