/*
 * Writes a journal as CSV at three levels of detail: a row for an exercise, for a character in it,
 * or for a pair of characters in it. Each writer puts out its header row first, then hands
 * forEachExercise a callback that writes the rows of one exercise as it is read, so the output is
 * not gathered in memory. All fields, those of the header included, go through writeRow and from
 * there through csvField, which settles the quoting.
 */
#include "journal/stats_csv.h"

#include <initializer_list>

#include "journal/key_names.h"
#include "journal/shown_text.h"

namespace tasto {

namespace {

// The separator is empty before the first field and a comma after it; an empty field still gets
// its comma, so later columns keep their places. The number of fields is not compared with the
// header's: the two lists of a writer must be changed together.
void writeRow(std::ostream& out, std::initializer_list<std::string> fields) {
    const char* separator = "";
    for (const std::string& field : fields) {
        out << separator << csvField(field);
        separator = ",";
    }
    out << "\r\n";
}

// A figure the journal does not hold becomes an empty field, which a reader can tell from a
// recorded 0.
std::string optionalNumber(const std::optional<int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

std::string csvField(std::string_view field) {
    // Replacing comes before the test for quotes, so the test sees the text that is written. Line
    // breaks survive it, hence CR and LF among the characters that call for quoting.
    std::string text = shownText(field, LineBreaks::kept);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside is doubled: say "a", b becomes "say ""a"", b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void writeExercisesCsv(std::ostream& out, Database& journal, const ExerciseFilter& filter,
                       const std::function<void(const SkippedRow&)>& skipped) {
    writeRow(out, {"id", "finished_utc", "finished_local", "kind", "detail", "keys", "keystrokes",
                   "errors", "duration_s", "keys_per_minute", "words_per_minute", "rating"});
    forEachExercise(
        journal, filter, PairsRead::checkedOnly,
        [&](const JournalExercise& e) {
            writeRow(out, {std::to_string(e.id), std::string(e.finishedUtc),
                           std::string(e.finishedLocal), std::string(kindName(e.kind).stored),
                           std::string(e.detail), std::to_string(e.keys),
                           optionalNumber(e.keystrokes), optionalNumber(e.errors),
                           std::to_string(e.durationSeconds), std::to_string(e.keysPerMinute),
                           std::to_string(e.wordsPerMinute), std::string(e.rating.value_or(""))});
        },
        skipped);
}

void writeCharactersCsv(std::ostream& out, Database& journal, const ExerciseFilter& filter,
                        const std::function<void(const SkippedRow&)>& skipped) {
    writeRow(out, {"exercise_id", "finished_local", "kind", "character", "expected", "typed_right",
                   "missed", "ms_to_type_right", "typed_instead"});
    forEachExercise(
        journal, filter, PairsRead::checkedOnly,
        [&](const JournalExercise& e) {
            for (const StoredCharacter& c : e.characters.characters) {
                std::string typed;
                // Gives for instance "s:2 d:1"; with no wrong key the field stays empty.
                for (const StoredTypedInstead& pair : e.characters.typedInstead(c))
                    typed += (typed.empty() ? "" : " ") + keyName(pair.key) + ":" +
                             std::to_string(pair.count);
                writeRow(out, {std::to_string(e.id), std::string(e.finishedLocal),
                               std::string(kindName(e.kind).stored), keyName(c.character),
                               std::to_string(c.expected), std::to_string(c.typedRight),
                               std::to_string(c.missed), std::to_string(c.msToTypeRight), typed});
            }
        },
        skipped);
}

void writePairsCsv(std::ostream& out, Database& journal, const ExerciseFilter& filter,
                   const std::function<void(const SkippedRow&)>& skipped) {
    writeRow(out, {"exercise_id", "finished_local", "kind", "before", "due", "expected",
                   "typed_right", "missed", "ms_to_type_right"});
    forEachExercise(
        journal, filter, PairsRead::decoded,
        [&](const JournalExercise& e) {
            // Leaves the callback for this exercise alone; the walk goes on with the next.
            if (!e.pairs) return;
            for (const StoredPair& pair : *e.pairs)
                writeRow(
                    out,
                    {std::to_string(e.id), std::string(e.finishedLocal),
                     std::string(kindName(e.kind).stored), keyName(pair.before), keyName(pair.due),
                     std::to_string(pair.expected), std::to_string(pair.typedRight),
                     std::to_string(pair.missedOccurrences), std::to_string(pair.msToTypeRight)});
        },
        skipped);
}

}  // namespace tasto
