#include "drill/drill_setup.h"

namespace tasto {

DrillSetup generalDrill(const CharSet& characters, std::string_view title) {
    return {characters, "< " + Text(title) + " >",
            Text("Da li želite nastaviti vježbati ? [D/N]"_cp), false};
}

DrillSetup ownLettersDrill(const CharSet& characters) {
    return {characters, Text("< Odabrana slova >"),
            Text("Da li želite nastaviti vježbati sa ovim slovima ? [D/N]"_cp), false};
}

DrillSetup lessonPhraseDrill(const CharSet& characters, std::string_view lessonName,
                             std::string_view phraseName) {
    return {characters, "< LEKCIJA " + Text(lessonName) + " -  FRAZA " + Text(phraseName) + " >",
            Text("Da li želite nastaviti vježbati sa ovom frazom ? [D/N]"_cp), true};
}

}  // namespace tasto
