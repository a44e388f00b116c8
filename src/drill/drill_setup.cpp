#include "drill/drill_setup.h"

#include "exercise/exercise_results.h"

namespace tasto {

DrillSetup generalDrill(const CharSet& characters, TextView title) {
    return {characters,
            "< "_cp + title + " >"_cp,
            Text(continueQuestion),
            false,
            {ExerciseKind::characterDrill, Text(title)}};
}

DrillSetup errorPracticeDrill(const CharSet& characters) {
    DrillSetup setup = generalDrill(characters, "Vježbanje na greškama"_cp);
    setup.identity = {ExerciseKind::errorPractice, characters.listed()};
    return setup;
}

DrillSetup ownLettersDrill(const CharSet& characters) {
    return {characters,
            Text("< Odabrana slova >"_cp),
            Text(continueWithLettersQuestion),
            false,
            {ExerciseKind::ownLetters, characters.listed()}};
}

DrillSetup lessonPhraseDrill(const CharSet& characters, TextView lessonName, TextView phraseName) {
    Text name = "LEKCIJA "_cp + lessonName + " -  FRAZA "_cp + phraseName;
    return {characters,
            "< "_cp + name + " >"_cp,
            Text(continueWithPhraseQuestion),
            true,
            {ExerciseKind::lessonPhrase, name}};
}

}  // namespace tasto
