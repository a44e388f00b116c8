#pragma once
// The kinds of exercise as the journal stores and shows them. The four families are what
// `tasto stats --kind` narrows to: every character drill is a drill, whatever it deals.

#include <array>
#include <optional>
#include <string_view>

#include "dos/exercise_record.h"
#include "i18n/messages.h"

namespace tasto {

enum class ExerciseFamily { drill, lesson, text, speed };

struct ExerciseKindName {
    ExerciseKind kind;
    // In the journal's kind column.
    std::string_view stored;
    // In the output of `tasto stats`, in English: tr() gives it in the language in use.
    std::string_view shown;
    ExerciseFamily family;
};

inline constexpr auto exerciseKindNames = std::to_array<ExerciseKindName>({
    {ExerciseKind::characterDrill, "drill", trLater("character drill"), ExerciseFamily::drill},
    {ExerciseKind::ownLetters, "own-letters", trLater("own letters"), ExerciseFamily::drill},
    {ExerciseKind::errorPractice, "error-practice", trLater("error practice"),
     ExerciseFamily::drill},
    {ExerciseKind::lessonPhrase, "lesson", trLater("lesson phrase"), ExerciseFamily::lesson},
    {ExerciseKind::textPractice, "text", trLater("text practice"), ExerciseFamily::text},
    {ExerciseKind::speedTest, "speed", trLater("speed test"), ExerciseFamily::speed},
});

struct ExerciseFamilyName {
    ExerciseFamily family;
    // As `--kind` takes it.
    std::string_view name;
    // As the report says what it was narrowed to, in English as `shown` is.
    std::string_view plural;
};

inline constexpr auto exerciseFamilyNames = std::to_array<ExerciseFamilyName>({
    {ExerciseFamily::drill, "drill", trLater("drills")},
    {ExerciseFamily::lesson, "lesson", trLater("lessons")},
    {ExerciseFamily::text, "text", trLater("text exercises")},
    {ExerciseFamily::speed, "speed", trLater("speed tests")},
});

const ExerciseKindName& kindName(ExerciseKind kind);
// Nullopt for a name the journal does not know.
std::optional<ExerciseKindName> kindNamed(std::string_view stored);
std::optional<ExerciseFamily> familyNamed(std::string_view name);
std::string_view familyPlural(ExerciseFamily family);

}  // namespace tasto
