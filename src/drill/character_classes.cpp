#include "drill/character_classes.h"

namespace tasto {

CharSet lowercaseClass;
CharSet uppercaseClass;
CharSet digitClass;
CharSet signClass;

namespace {

CharSet codeRange(uint8_t first, uint8_t last) {
    CharSet set;
    for (int code = first; code <= last; ++code) set.add(static_cast<uint8_t>(code));
    return set;
}

}  // namespace

void fillCharacterClasses() {
    lowercaseClass = codeRange('a', 'z');
    lowercaseClass.unionWith(CharSet::of("ćčžđš"_cp));
    uppercaseClass = codeRange('A', 'Z');
    uppercaseClass.unionWith(CharSet::of("ĆŽČĐŠ"_cp));
    digitClass = codeRange('0', '9');
    signClass = codeRange('!', '/');
    signClass.unionWith(codeRange(':', '@'));
    signClass.unionWith(CharSet::of("[\\]_{|}§"_cp));
}

bool inAnyCharacterClass(uint8_t code) {
    return lowercaseClass.contains(code) || uppercaseClass.contains(code) ||
           digitClass.contains(code) || signClass.contains(code);
}

}  // namespace tasto
