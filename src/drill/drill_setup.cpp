#include "drill/drill_setup.h"

#include "exercise/exercise_results.h"

namespace tasto {

DrillSetup generalDrill(const CharSet& characters, std::string_view title) {
    return {characters,
            "< " + Text(title) + " >",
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
            Text("< Odabrana slova >"),
            Text(continueWithLettersQuestion),
            false,
            {ExerciseKind::ownLetters, characters.listed()}};
}

DrillSetup lessonPhraseDrill(const CharSet& characters, std::string_view lessonName,
                             std::string_view phraseName) {
    Text name = "LEKCIJA " + Text(lessonName) + " -  FRAZA " + Text(phraseName);
    return {characters,
            "< " + name + " >",
            Text(continueWithPhraseQuestion),
            true,
            {ExerciseKind::lessonPhrase, name}};
}

}  // namespace tasto
