#include "journal/exercise_kinds.h"

namespace tasto {

const ExerciseKindName& kindName(ExerciseKind kind) {
    for (const ExerciseKindName& name : exerciseKindNames)
        if (name.kind == kind) return name;
    return exerciseKindNames.front();
}

std::optional<ExerciseKindName> kindNamed(std::string_view stored) {
    for (const ExerciseKindName& name : exerciseKindNames)
        if (name.stored == stored) return name;
    return std::nullopt;
}

std::optional<ExerciseFamily> familyNamed(std::string_view name) {
    for (const ExerciseFamilyName& family : exerciseFamilyNames)
        if (family.name == name) return family.family;
    return std::nullopt;
}

std::string_view familyPlural(ExerciseFamily family) {
    for (const ExerciseFamilyName& name : exerciseFamilyNames)
        if (name.family == family) return name.plural;
    return {};
}

}  // namespace tasto
