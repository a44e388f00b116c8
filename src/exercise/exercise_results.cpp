#include "exercise/exercise_results.h"

#include "exercise/rates.h"
#include "screen/screenkit.h"

namespace tasto {

ShownResults showResults(int16_t errorCount, int32_t durationSeconds, int32_t keyCount) {
    ShownResults shown{errorCount, durationSeconds, keyCount,
                       keysPerMinute(keyCount, durationSeconds),
                       wordsPerMinute(keyCount, durationSeconds)};
    useTextColour();
    writeAtLeft(17, "Broj grešaka:      "_cp);
    writeNumber(shown.errors);
    writeAtLeft(18, "Trajanje vježbe:   "_cp);
    writeNumber(shown.durationSeconds);
    writeText(" sek"_cp);
    writeAtLeft(20, "Tipki na minutu:   "_cp);
    writeNumber(shown.keysPerMinute, 3);
    writeAtLeft(21, "Riječi na minutu:  "_cp);
    writeNumber(shown.wordsPerMinute, 3);
    return shown;
}

namespace {

TextView ratingFor(const RatingRule& rule, int32_t ratedValue) {
    if (ratedValue <= rule.excellentUpTo) return "Odličan rezultat !"_cp;
    if (ratedValue <= rule.veryGoodUpTo) return "Vrlo dobar rezultat !"_cp;
    if (ratedValue <= rule.goodUpTo) return "Dobar rezultat !"_cp;
    return "Loš rezultat !"_cp;
}

}  // namespace

TextView showRating(const RatingRule& rule, int16_t errorCount, int32_t ratedValue) {
    bool tooMany = errorCount > rule.errorsAllowed;
    TextView rating = tooMany ? "Previše grešaka ! "_cp : ratingFor(rule, ratedValue);
    useBlinkingAccentColour();
    moveCursor(40, tooMany ? 17 : 18);
    writeText(rating);
    useTextColour();
    return rating;
}

void journalResults(const ExerciseIdentity& exercise, const ShownResults& shown, TextView rating,
                    const TypingFigures& typing) {
    ExerciseRecord record;
    record.kind = exercise.kind;
    record.detail = exercise.detail;
    record.keys = shown.keys;
    record.keystrokes = typing.keystrokes();
    record.errors = shown.errors;
    record.durationSeconds = shown.durationSeconds;
    record.keysPerMinute = shown.keysPerMinute;
    record.wordsPerMinute = shown.wordsPerMinute;
    record.rating = Text(rating);
    record.characters = typing.characters();
    record.pairs = typing.pairs();
    keepInJournal(record);
}

bool askToContinue(TextView question) {
    useTextColour();
    writeCentred(23, question);
    writeCentred(25, "────────────────"_cp);
    parkCursor();
    return askYesNo(yesNoSpots(centredColumn(question), 23, question));
}

}  // namespace tasto
