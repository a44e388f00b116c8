#pragma once
// The close of a typing exercise, shared by the character drill and the sentence
// exercise: the results block, the blinking rating and the continue question. Each
// exercise brings its own numbers and its own rating rule.
//
//   int32_t duration = resultDuration(start, secondsOfDay());   // exercise/exercise_time.h
//   ShownResults shown = showResults(errorCount, duration, keyCount);
//   journalResults(identity, shown, showRating(drillRating, errorCount, duration), typing);
//   if (!askToContinue(question)) return;

#include <cstdint>
#include <string_view>

#include "dos/cp852.h"
#include "dos/exercise_record.h"
#include "exercise/typing_figures.h"

namespace tasto {

// The figures of the results block as it showed them.
struct ShownResults {
    int16_t errors;
    int32_t durationSeconds;
    int32_t keys;
    int32_t keysPerMinute;
    int32_t wordsPerMinute;
};

// Rows 17 to 21 in the text colour, every number from column 22: the errors, the
// duration in seconds, and keys and words (of five keys) per minute over `keyCount` keys.
// `durationSeconds` must not be 0 (resultDuration never gives 0).
ShownResults showResults(int16_t errorCount, int32_t durationSeconds, int32_t keyCount);

// More than `errorsAllowed` errors rate "too many errors" on row 17; otherwise the value
// rated (lower is better) gives one of four ratings on row 18, each bound inclusive.
struct RatingRule {
    int16_t errorsAllowed;
    int32_t excellentUpTo;
    int32_t veryGoodUpTo;
    int32_t goodUpTo;
};

// The character drill rates its duration in seconds.
inline constexpr RatingRule drillRating{1, 9, 13, 20};

// The rating at column 40, blinking in the accent colour; the text colour afterwards.
// Returns the rating as written.
TextView showRating(const RatingRule& rule, int16_t errorCount, int32_t ratedValue);

// Which exercise it was, as the journal names it: the kind and, say, the drill's title or
// the text's file name (see ExerciseKind).
struct ExerciseIdentity {
    ExerciseKind kind;
    Text detail;
};

// Hands the finished exercise to the journal, with its figures and rating as shown and
// what its typing gave each character.
void journalResults(const ExerciseIdentity& exercise, const ShownResults& shown, TextView rating,
                    const TypingFigures& typing);

// The questions an exercise closes with: the general drills', the own letters', and the
// one of a lesson's phrase and of the text practice.
inline constexpr TextView continueQuestion = "Da li želite nastaviti vježbati ? [D/N]"_cp;
inline constexpr TextView continueWithLettersQuestion =
    "Da li želite nastaviti vježbati sa ovim slovima ? [D/N]"_cp;
inline constexpr TextView continueWithPhraseQuestion =
    "Da li želite nastaviti vježbati sa ovom frazom ? [D/N]"_cp;

// The question centred on row 23 and the bottom border mended under the exercise's
// footer; then waits for D or N in either case. True for D.
bool askToContinue(TextView question);

}  // namespace tasto
