#include "exercise/exercise_results.h"

#include "exercise/rates.h"
#include "screen/screenkit.h"

namespace tasto {

void showResults(int16_t errorCount, int32_t durationSeconds, int32_t keyCount) {
    useTextColour();
    writeAtLeft(17, "Broj grešaka:      "_cp);
    writeNumber(errorCount);
    writeAtLeft(18, "Trajanje vježbe:   "_cp);
    writeNumber(durationSeconds);
    writeText(" sek");
    writeAtLeft(20, "Tipki na minutu:   ");
    writeNumber(keysPerMinute(keyCount, durationSeconds), 3);
    writeAtLeft(21, "Riječi na minutu:  "_cp);
    writeNumber(wordsPerMinute(keyCount, durationSeconds), 3);
}

void showRating(const RatingRule& rule, int16_t errorCount, int32_t ratedValue) {
    useBlinkingAccentColour();
    if (errorCount > rule.errorsAllowed) {
        moveCursor(40, 17);
        writeText("Previše grešaka ! "_cp);
    } else {
        moveCursor(40, 18);
        if (ratedValue <= rule.excellentUpTo)
            writeText("Odličan rezultat !"_cp);
        else if (ratedValue <= rule.veryGoodUpTo)
            writeText("Vrlo dobar rezultat !");
        else if (ratedValue <= rule.goodUpTo)
            writeText("Dobar rezultat !");
        else
            writeText("Loš rezultat !"_cp);
    }
    useTextColour();
}

bool askToContinue(std::string_view question) {
    useTextColour();
    writeCentred(23, question);
    writeCentred(25, "────────────────"_cp);
    parkCursor();
    return askYesNo();
}

}  // namespace tasto
