#include "lessons/lesson_screen.h"

#include <array>
#include <string>
#include <vector>

#include "drill/character_drill.h"
#include "screen/screenkit.h"

namespace tasto {

namespace {

constexpr auto explanation = std::to_array<TextView>({
    "  Za postizanje najboljih rezultata pri učenju TASTOlografije, prođite"_cp,
    "  pažljivo kroz sve fraze u ovoj lekciji. Kada uspijete otipkati jednu"_cp,
    "  frazu (skup znakova) bez grešaka ili sa samo jednom greškom, tek tada"_cp,
    "  prijeđite na slijedeću frazu. Kada ste gotovi sa svim frazama u ovoj"_cp,
    "  lekciji, prijeđite na slijedeću lekciju."_cp,
});

// "0." to "4.", the name a phrase goes by in its menu line and its drill's heading.
Text phraseName(int phrase) {
    return decimalText(phrase) + "."_cp;
}

constexpr TextView foot =
    "< Odaberite opciju pritiskom na osvijetljeno slovo >  < ESC - izlaz >"_cp;
constexpr int firstPhraseRow = 13;

// Each phrase's line, inside the frame, stands for its digit; the foot's ESC for Escape.
std::vector<KeySpot> lessonSpots() {
    std::vector<KeySpot> spots = footSpots(foot);
    for (int phrase = 0; phrase < phrasesPerLesson; ++phrase)
        spots.push_back({2, firstPhraseRow + phrase, 77, static_cast<uint8_t>('0' + phrase)});
    return spots;
}

void drawLesson(TextView lessonName, const PhraseSets& phrases) {
    drawScreenOutline(foot);
    writeMenuItem(3, 3, "Lekcija "_cp + lessonName);
    for (std::size_t line = 0; line < explanation.size(); ++line)
        writeAtLeft(5 + static_cast<int>(line), explanation[line]);
    writeAtLeft(11, "  Fraze u ovoj lekciji su:"_cp);
    for (int phrase = 0; phrase < phrasesPerLesson; ++phrase) {
        writeMenuItem(6, firstPhraseRow + phrase, phraseName(phrase) + " Fraza : "_cp);
        useAccentColour();
        for (char code : phrases[static_cast<std::size_t>(phrase)].listed()) {
            writeChar(static_cast<uint8_t>(code));
            writeChar(' ');
        }
        useTextColour();
    }
    moveCursor(35, 22);
    writeText("        *** Caps Lock mora biti isključen !"_cp);
}

}  // namespace

void showLesson(TextView lessonName, PhraseSets phrases) {
    const std::vector<KeySpot> spots = lessonSpots();
    for (;;) {
        drawLesson(lessonName, phrases);
        parkCursor();
        uint8_t choice =
            waitForKeyIn({key::escape, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, spots);
        if (choice == key::escape) return;
        // 5 to 9 are taken as well, and only redraw the screen.
        int phrase = choice - '0';
        if (phrase < phrasesPerLesson)
            runCharacterDrill(lessonPhraseDrill(phrases[static_cast<std::size_t>(phrase)],
                                                lessonName, phraseName(phrase)));
    }
}

}  // namespace tasto
