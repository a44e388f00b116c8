#pragma once
// A finished exercise as its results screen showed it, and the device that keeps it: the
// journal of progress. The exercises fill in the record; whatever keeps it (a file, or
// nothing at all) sits below the screens like the other devices.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "dos/cp852.h"

namespace tasto {

enum class ExerciseKind : uint8_t {
    characterDrill,  // a drill of the main menu; the detail is its title
    ownLetters,      // the detail is the letters chosen
    errorPractice,   // the detail is the characters dealt
    lessonPhrase,    // the detail is the lesson's heading, lesson and phrase
    textPractice,    // the detail is the file name as typed
    speedTest,       // no detail, no errors, no rating
};

// A key typed where another was expected: a code as the console delivers it (a character
// in CP852, a control code below 32), or an extended key as extendedKeyBase plus its
// scan code.
inline constexpr uint16_t extendedKeyBase = 256;

struct TypedInstead {
    uint16_t key = 0;
    int32_t count = 0;
    friend bool operator==(const TypedInstead&, const TypedInstead&) = default;
};

// One character over all the positions of an exercise where it was the one to type.
struct CharacterRecord {
    uint8_t code = 0;
    int32_t expected = 0;
    // Positions typed right; Escape leaves its position without.
    int32_t typedRight = 0;
    // Wrong keys charged to it, an extended key one wrong key (the results screen counts
    // its two codes as two errors).
    int32_t missed = 0;
    // Positions where at least one wrong key came before it was typed (or Escape left
    // it): at most `expected`.
    int32_t missedOccurrences = 0;
    // From the moment a position was due to the right key, summed over the positions
    // typed right, on the millisecond clock.
    int64_t msToTypeRight = 0;
    std::vector<TypedInstead> typedInstead;
    friend bool operator==(const CharacterRecord&, const CharacterRecord&) = default;
};

// One pair of consecutive positions over an exercise: the character of the position
// before and the one due after it. The first position of an exercise has no pair.
struct PairRecord {
    uint8_t before = 0;
    uint8_t due = 0;
    int32_t expected = 0;
    // Positions of the second character where at least one wrong key came.
    int32_t missedOccurrences = 0;
    int32_t typedRight = 0;
    // From the right key of the one before to the right key of the one due, summed over
    // the positions typed right.
    int64_t msToTypeRight = 0;
    friend bool operator==(const PairRecord&, const PairRecord&) = default;
};

struct ExerciseRecord {
    ExerciseKind kind = ExerciseKind::characterDrill;
    Text detail;
    // The count the rates use, as the results screen took it.
    int32_t keys = 0;
    // The keys typed, an extended key one key.
    int32_t keystrokes = 0;
    std::optional<int32_t> errors;
    int32_t durationSeconds = 0;
    int32_t keysPerMinute = 0;
    int32_t wordsPerMinute = 0;
    // As the screen showed it; empty where none was shown.
    Text rating;
    std::vector<CharacterRecord> characters;
    std::vector<PairRecord> pairs;
    friend bool operator==(const ExerciseRecord&, const ExerciseRecord&) = default;
};

class ExerciseJournal {
public:
    virtual ~ExerciseJournal() = default;
    // Keeps the record. It never throws, never stops the program and never waits for
    // another program: a journal that is busy keeps the record in memory until it can be
    // written; one that cannot keep it says so when the program has ended.
    virtual void record(const ExerciseRecord& exercise) = 0;
    // Writes the records kept in memory, if it can now without waiting. Returns how soon
    // to try again, none when nothing is left to write. The program calls it when it
    // waits for a key.
    virtual std::optional<std::chrono::milliseconds> writeKept() { return std::nullopt; }
};

}  // namespace tasto
