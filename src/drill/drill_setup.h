#pragma once
// What a caller hands to the character drill, and the three kinds of drill the program
// runs: the general drills of the main menu and the error practice, the user's own
// letters, and a lesson's phrase. They differ only in the texts they show and in what the
// journal calls them.

#include <string_view>

#include "dos/char_set.h"
#include "dos/cp852.h"
#include "exercise/exercise_results.h"

namespace tasto {

struct DrillSetup {
    // Must hold a code from 30 to 254, or the deal never ends.
    CharSet characters;
    // Centred on row 1, over the frame's top border.
    Text heading;
    // Centred on row 23 after the results.
    Text continueQuestion;
    // The start screen lists the characters on row 3.
    bool phraseLetters = false;
    // What the journal calls it.
    ExerciseIdentity identity{ExerciseKind::characterDrill, {}};
};

// The main menu's drills and the error practice: "< title >".
DrillSetup generalDrill(const CharSet& characters, TextView title);
// The error practice, a general drill that the journal tells apart by its characters.
DrillSetup errorPracticeDrill(const CharSet& characters);
DrillSetup ownLettersDrill(const CharSet& characters);
// `lessonName` and `phraseName` as "0." and "3.".
DrillSetup lessonPhraseDrill(const CharSet& characters, TextView lessonName, TextView phraseName);

}  // namespace tasto
