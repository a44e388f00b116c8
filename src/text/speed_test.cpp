#include "text/speed_test.h"

#include <cstdint>
#include <optional>

#include "exercise/exercise_time.h"
#include "exercise/rate_bar.h"
#include "exercise/rates.h"
#include "exercise/saturating_count.h"
#include "screen/screenkit.h"

namespace tasto {

namespace {

void useTypingWindow() {
    setWindow(10, 7, 70, 14);
}

void showStartScreen() {
    constexpr TextView foot = "< Space - početak mjerenja >"_cp;
    drawScreenOutline(foot);
    writeMenuItem(3, 3, "Koliko brzo tipkam ?"_cp);
    useAccentColour();
    writeCentred(5, " Unesite tekst bilo koje duljine. Kad ste gotovi, stisnite <Enter>:"_cp);
    parkCursor();
    // There is no way back to the menu before a measurement.
    waitForKeyIn({key::space}, footSpots(foot));
    writeCentred(25, "< Enter - završetak mjerenja >"_cp);
}

struct Measurement {
    // Every code, the two of an extended key and the final Enter included: the rate's
    // count.
    int32_t keys = 0;
    // The keys typed, an extended key one.
    int32_t keystrokes = 0;
    int32_t elapsedSeconds = 0;
    int32_t rate = 0;
};

// The clock starts when Space is accepted, not at the first key. Every code is a key and
// is echoed as it comes, control codes acting, the final Enter included.
Measurement measure() {
    useTypingWindow();
    ExerciseStart start = startExercise();
    Measurement result;
    uint8_t code;
    bool secondHalf = false;
    do {
        code = readTypedKey(std::nullopt);
        writeChar(code);
        countOneMore(result.keys);
        if (!secondHalf) countOneMore(result.keystrokes);
        secondHalf = !secondHalf && code == key::extendedKey;
        result.elapsedSeconds = secondsSince(start);
        result.rate =
            drawRateBar(speedTestRate, liveKeysPerMinute(result.keys, result.elapsedSeconds));
    } while (code != key::enter);
    return result;
}

// The journal's record of a measurement: its figures as the summary shows them, and no
// errors, rating or characters, which the speed test has none of.
ExerciseRecord measured(const Measurement& measurement, int32_t wordsPerMinute) {
    ExerciseRecord record;
    record.kind = ExerciseKind::speedTest;
    record.keys = measurement.keys;
    record.keystrokes = measurement.keystrokes;
    record.durationSeconds = measurement.elapsedSeconds;
    record.keysPerMinute = measurement.rate;
    record.wordsPerMinute = wordsPerMinute;
    return record;
}

// Written over the measurement screen: the typed text, the last figure and bar stay.
void showSummary(const Measurement& measurement) {
    setWindow(1, 1, 80, 25);
    useTextColour();
    drawSingleFrame(1, 1, 79, 25);
    useAccentColour();
    writeCentred(1, programHeader);
    constexpr TextView foot = "< Enter - kraj >"_cp;
    writeCentred(25, foot);
    useTextColour();
    moveCursor(5, 19);
    writeText("Mjerenje je trajalo: "_cp);
    writeNumber(measurement.elapsedSeconds);
    writeText(" sek"_cp);
    moveCursor(5, 21);
    writeText("Tipki po minuti:     "_cp);
    writeNumber(measurement.rate, 4);
    moveCursor(5, 22);
    writeText("Riječi po minuti:    "_cp);
    int32_t wordsPerMinute = roundToWhole(measurement.rate / 5.0);
    writeNumber(wordsPerMinute, 4);
    keepInJournal(measured(measurement, wordsPerMinute));
    parkCursor();
    waitForEnter(footSpots(foot));
}

}  // namespace

void showSpeedTest() {
    showStartScreen();
    showSummary(measure());
}

}  // namespace tasto
