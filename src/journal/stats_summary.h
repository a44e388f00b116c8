#pragma once
// What `tasto stats` tells, worked out in one pass over the journal: totals, keys per
// minute over time, the best and the latest result of each kind of exercise, and every
// character's misses, keys typed instead and time to type it right.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_reader.h"
#include "journal/pair_totals.h"

namespace tasto {

struct ExerciseResult {
    int64_t id = 0;
    // Which of two results came first, whichever was recorded first.
    std::string finishedUtc;
    std::string finishedLocal;
    std::string detail;
    int64_t keysPerMinute = 0;
    int64_t wordsPerMinute = 0;
    std::optional<int64_t> errors;
    std::optional<std::string> rating;
};

struct KindResults {
    ExerciseKind kind;
    int64_t count = 0;
    // The highest keys per minute not rated "Previše grešaka !", the fewer errors on a tie,
    // the one that finished earlier on a tie; none where every result was rated so. The
    // speed test has no rating: its fastest.
    std::optional<ExerciseResult> best;
    // The one that finished last.
    ExerciseResult latest;
};

struct CharacterTotals {
    char32_t character = 0;
    int64_t expected = 0;
    int64_t typedRight = 0;
    // Wrong keys charged to it (in exercises recorded before the journal's version 2 wrong
    // codes, an extended key two).
    int64_t missed = 0;
    // The times it was due and took more than the right key, at most `expected`.
    int64_t missedOccurrences = 0;
    // Exercises recorded before version 2 kept only the wrong keys: each is then taken for
    // a time of its own, an upper bound.
    bool missedOccurrencesBound = false;
    int64_t msToTypeRight = 0;
    std::map<char32_t, int64_t> typedInstead;

    // The share of the times it was due that took more than the right key: 0 to 1.
    double missRate() const {
        return expected ? static_cast<double>(missedOccurrences) / expected : 0;
    }
    std::optional<double> averageMs() const {
        if (typedRight == 0) return std::nullopt;
        return static_cast<double>(msToTypeRight) / typedRight;
    }
};

// The keys right and wrong are those of the characters the exercises kept figures for
// (a speed test keeps none): the wrong keys as the characters were charged with them.
struct DayRate {
    std::string day;  // YYYY-MM-DD, local
    int64_t keysPerMinuteSum = 0;
    int64_t exercises = 0;
    int64_t seconds = 0;
    int64_t keysRight = 0;
    int64_t keysWrong = 0;
};

struct ExerciseRate {
    std::string day;  // YYYY-MM-DD, local: short enough to need no allocation
    int64_t keysPerMinute;
    int64_t keysRight = 0;
    int64_t keysWrong = 0;
    int64_t id = 0;
    std::string finishedUtc = {};
};

struct JournalSummary {
    int64_t exercises = 0;
    int64_t seconds = 0;
    // The durations added up past the largest number: `seconds` is the largest.
    bool secondsCapped = false;
    // When the exercise that finished first finished, and the one that finished last.
    std::string firstLocal;
    std::string lastLocal;
    // Every day with an exercise, in the order of their text, wherever its rows are.
    std::vector<DayRate> days;
    // The exercises that finished last, at most latestRatesKept of them, in the order they
    // finished (those of one second in the order they were recorded).
    std::deque<ExerciseRate> latestRates;
    // In the order of exerciseKindNames, only the kinds the journal holds.
    std::vector<KindResults> kinds;
    // In the order of the characters.
    std::vector<CharacterTotals> characters;
    // The rows left out, which cannot be read.
    std::vector<SkippedRow> skipped;
    // In the order of the character before, then of the one due; none from exercises
    // recorded before the journal kept pairs.
    std::vector<PairTotals> pairs;
};

inline constexpr std::size_t latestRatesKept = 500;

// Without the pairs where they are read checked only (the class report shows none).
JournalSummary summariseJournal(Database& journal, const ExerciseFilter& filter,
                                PairsRead pairsRead = PairsRead::decoded);

// The characters weak enough to name: missed at least once, or clearly slower than the
// learner's usual time, the median of the average times of the characters due at least
// `usualTimeDue` times.
inline constexpr int64_t usualTimeDue = 20;
inline constexpr double slowerThanUsual = 1.5;

// Of them the `count` with the largest miss share, the slower first where that is equal.
std::vector<CharacterTotals> weakestCharacters(const JournalSummary& summary, std::size_t count);

// How many of them the report and the page show.
inline constexpr std::size_t weakestCharactersShown = 10;

struct Substitution {
    char32_t expected;
    char32_t typed;
    int64_t count;
};

// Every pair of a character due and a key typed instead, the most frequent first.
std::vector<Substitution> substitutions(const JournalSummary& summary);

// Keys per minute over time, drawn with at most `width` bars: one for each exercise when
// they fit, else one for each day, week or month from the first to the last, as many as
// fit; a bar of no exercise has no value.
struct RateSeries {
    std::string unit;  // "exercise", "day", "week" or "month"
    std::vector<std::optional<double>> bars;
    // The day of the first bar and of the last.
    std::string firstDay;
    std::string lastDay;

    // The top of a scale that reads well: the highest bar rounded up to a multiple of ten,
    // and at least 10.
    double scaleTop() const;
    // The bottom of a scale of shares in per cent, up to 100: the lowest bar rounded down to
    // tens, and at most 90, so that the scale spans ten points at the least.
    double shareScaleBottom() const;
};

RateSeries rateSeries(const JournalSummary& summary, std::size_t width);

// The share of keys typed right, in per cent, over the same bars as rateSeries: a bar of
// no key with figures (only speed tests) has no value.
RateSeries accuracySeries(const JournalSummary& summary, std::size_t width);

}  // namespace tasto
