#include "lessons/own_letters.h"

#include "dos/character_classes.h"
#include "drill/character_drill.h"
#include "screen/screenkit.h"

namespace tasto {

namespace {

constexpr std::size_t lineCapacity = 255;

Text readOwnLetters() {
    drawScreenOutline("< Enter - kraj unosa >"_cp);
    writeMenuItem(3, 3, "Odabrana slova"_cp);
    useAccentColour();
    writeCentred(5, " Unesite slova koja želite vježbati (ne koristite razmak):"_cp);
    moveCursor(20, 7);
    useTextColour();
    return readLineInput(lineCapacity);
}

// The blank, ^, ` and ~ and the letters outside the classes are dropped without a word.
CharSet lettersInClasses(const Text& line) {
    CharSet letters;
    for (char code : line)
        if (inAnyCharacterClass(static_cast<uint8_t>(code)))
            letters.add(static_cast<uint8_t>(code));
    return letters;
}

}  // namespace

void chooseOwnLetters() {
    CharSet letters = lettersInClasses(readOwnLetters());
    if (letters.isEmpty()) return;
    runCharacterDrill(ownLettersDrill(letters));
}

}  // namespace tasto
