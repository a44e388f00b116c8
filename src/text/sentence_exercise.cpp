#include "text/sentence_exercise.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "exercise/exercise_results.h"
#include "exercise/exercise_time.h"
#include "exercise/pointer_and_meter.h"
#include "exercise/rates.h"
#include "exercise/start_prompt.h"
#include "exercise/typed_position.h"
#include "screen/screenkit.h"
#include "text/practice_text.h"

namespace tasto {

namespace {

// Rated by the seconds that ten keys took.
constexpr RatingRule sentenceRating{10, 2, 4, 6};

// The two blanks after the > count in the centring.
Text exerciseHeader(const PracticeText& text) {
    return "< Vježba na tekstu "_cp + text.typedName + " >  "_cp;
}

void useDisplayWindow() {
    setWindow(10, 7, 68, 10);
}
void useTypingWindow() {
    setWindow(10, 15, 68, 15);
}
void useWholeScreen() {
    setWindow(1, 1, 80, 25);
}

constexpr StartPrompt startPrompt{"< Space - početak vježbe >  < ESC - izlaz >"_cp, 3,
                                  "  Pritisnite space za početak vježbe !"_cp};

// False when the user leaves with Escape.
bool showStartScreen(const Text& header) {
    drawStartPrompt(startPrompt, header);
    return waitForStart(startPrompt);
}

void showExerciseScreen(const Text& header) {
    drawScreenOutline("< ESC - izlaz >"_cp, header);
    useAccentColour();
    writeAtLeft(3, "  Prepišite doslovno slijedeće rečenice:"_cp);
    useTextColour();
}

void showLineNumber(int16_t line, int16_t lineCount) {
    useWholeScreen();
    useTextColour();
    moveCursor(55, 3);
    writeText("Rečenica "_cp);
    writeNumber(line);
    writeChar('/');
    writeNumber(lineCount);
}

struct DisplayCursor {
    int column;
    int row;
};

// A line exactly fills a row of the display window, so every line but a pass's first is
// written on the window's last row and scrolls up at once: the line being typed always
// stands on screen row 9 with the two before it above, and row 10 stays free for the
// pointer.
void showLine(const Text& line, std::optional<DisplayCursor>& displayCursor) {
    useDisplayWindow();
    if (displayCursor) {
        moveCursor(displayCursor->column, displayCursor->row);
    } else {
        newLine();
        newLine();
    }
    writeText(line);
    displayCursor = DisplayCursor{cursorColumn(), cursorRow()};
}

struct TypedLine {
    // 60 after a finished line, p + 1 after Escape at position p.
    int16_t nextPosition;
    bool escaped;
};

// Earlier lines count as 59 keys each in the live rate.
TypedLine typeLine(const Text& line, int16_t lineNumber, const ExerciseStart& start,
                   int16_t& errorCount, TypingFigures& typing) {
    for (int16_t position = 1;; ++position) {
        useTypingWindow();
        moveCursor(position, 1);
        auto expected = static_cast<uint8_t>(line[position - 1]);
        uint8_t code = typeExpected(expected, errorCount, typing, [&] {
            showSentencePointerAndMeter(start, position,
                                        (lineNumber - 1) * practiceLineLength + position);
        });
        if (code == key::escape) return {static_cast<int16_t>(position + 1), true};
        if (position == practiceLineLength) return {static_cast<int16_t>(position + 1), false};
    }
}

// Removes the lower part of a finished line's pointer, which stands at column 68.
void clearPointerEnd() {
    useWholeScreen();
    for (int row = 11; row <= 15; ++row) {
        moveCursor(60, row);
        writeBlanks(11);
    }
}

void runPass(const PracticeText& text, const Text& header) {
    showExerciseScreen(header);
    int16_t errorCount = 0;
    // The clock starts before the first line is shown.
    ExerciseStart start = startExercise();
    TypingFigures typing(readMillisecondClock(),
                         static_cast<std::size_t>(text.lineCount) * practiceLineLength);
    std::optional<DisplayCursor> displayCursor;
    int16_t lineNumber = 0;
    TypedLine typed{};
    do {
        ++lineNumber;
        showLineNumber(lineNumber, text.lineCount);
        showLine(text.lines[lineNumber - 1], displayCursor);
        typed = typeLine(text.lines[lineNumber - 1], lineNumber, start, errorCount, typing);
        clearPointerEnd();
    } while (!typed.escaped && lineNumber < text.lineCount);

    useWholeScreen();
    // A text typed to its end counts one key more than its characters, as every finished
    // line leaves the position at 60.
    int32_t keyCount = (lineNumber - 1) * practiceLineLength + typed.nextPosition;
    int32_t duration = resultDuration(start);
    ShownResults shown = showResults(errorCount, duration, keyCount);
    TextView rating = showRating(sentenceRating, errorCount,
                                 roundToWhole(static_cast<double>(duration) / keyCount * 10));
    journalResults({ExerciseKind::textPractice, text.typedName}, shown, rating, typing);
}

}  // namespace

void showTextPractice() {
    PracticeText text;
    if (!loadPracticeText(text)) return;
    const Text header = exerciseHeader(text);
    do {
        if (!showStartScreen(header)) return;
        runPass(text, header);
    } while (askToContinue(continueWithPhraseQuestion));
}

}  // namespace tasto
