#include "drill/drill_setup.h"

#include "exercise/exercise_results.h"

namespace tasto {

DrillSetup generalDrill(const CharSet& characters, std::string_view title) {
    return {characters, "< " + Text(title) + " >", Text(continueQuestion), false};
}

DrillSetup ownLettersDrill(const CharSet& characters) {
    return {characters, Text("< Odabrana slova >"), Text(continueWithLettersQuestion), false};
}

DrillSetup lessonPhraseDrill(const CharSet& characters, std::string_view lessonName,
                             std::string_view phraseName) {
    return {characters, "< LEKCIJA " + Text(lessonName) + " -  FRAZA " + Text(phraseName) + " >",
            Text(continueWithPhraseQuestion), true};
}

}  // namespace tasto
