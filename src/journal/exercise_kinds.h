#pragma once
// The kinds of exercise as the journal stores and shows them. The four families are what
// `tasto stats --kind` narrows to: every character drill is a drill, whatever it deals.

#include <array>
#include <optional>
#include <string_view>

#include "dos/exercise_record.h"

namespace tasto {

enum class ExerciseFamily { drill, lesson, text, speed };

struct ExerciseKindName {
    ExerciseKind kind;
    // In the journal's kind column.
    std::string_view stored;
    // In the output of `tasto stats`.
    std::string_view shown;
    ExerciseFamily family;
};

inline constexpr auto exerciseKindNames = std::to_array<ExerciseKindName>({
    {ExerciseKind::characterDrill, "drill", "character drill", ExerciseFamily::drill},
    {ExerciseKind::ownLetters, "own-letters", "own letters", ExerciseFamily::drill},
    {ExerciseKind::errorPractice, "error-practice", "error practice", ExerciseFamily::drill},
    {ExerciseKind::lessonPhrase, "lesson", "lesson phrase", ExerciseFamily::lesson},
    {ExerciseKind::textPractice, "text", "text practice", ExerciseFamily::text},
    {ExerciseKind::speedTest, "speed", "speed test", ExerciseFamily::speed},
});

struct ExerciseFamilyName {
    ExerciseFamily family;
    // As `--kind` takes it.
    std::string_view name;
    // As the report says what it was narrowed to.
    std::string_view plural;
};

inline constexpr auto exerciseFamilyNames = std::to_array<ExerciseFamilyName>({
    {ExerciseFamily::drill, "drill", "drills"},
    {ExerciseFamily::lesson, "lesson", "lessons"},
    {ExerciseFamily::text, "text", "text exercises"},
    {ExerciseFamily::speed, "speed", "speed tests"},
});

const ExerciseKindName& kindName(ExerciseKind kind);
// Nullopt for a name the journal does not know.
std::optional<ExerciseKindName> kindNamed(std::string_view stored);
std::optional<ExerciseFamily> familyNamed(std::string_view name);
std::string_view familyPlural(ExerciseFamily family);

}  // namespace tasto
