// The journal behind the screens: exercises typed in a session are in the journal with
// the figures their results showed, and one left at its start screen is not.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "drill/drill_session.h"
#include "journal/journal_reader.h"
#include "journal/journal_reading.h"
#include "journal/sqlite_journal.h"
#include "journal_fixtures.h"
#include "support/utf8_text.h"
#include "text/text_session.h"

namespace tasto::test {
namespace {

// A row of the journal, with its characters by name.
struct Kept {
    std::string kind;
    std::string detail;
    int64_t keys;
    std::optional<int64_t> keystrokes;
    std::optional<int64_t> errors;
    int64_t duration;
    int64_t keysPerMinute;
    int64_t wordsPerMinute;
    std::string rating;
    std::map<char32_t, StoredCharacter> characters;
    std::map<char32_t, std::map<char32_t, int64_t>> typedInstead;
    std::vector<StoredPair> pairs;
};

std::vector<Kept> journalRows(const std::string& path) {
    std::vector<Kept> rows;
    auto journal = openJournalForReading(path, journalSchema(), std::chrono::seconds(1));
    if (!journal || journal->empty) return rows;
    forEachExercise(journal->database, {}, PairsRead::decoded, [&](const JournalExercise& e) {
        Kept kept{std::string(kindName(e.kind).stored),
                  std::string(e.detail),
                  e.keys,
                  e.keystrokes,
                  e.errors,
                  e.durationSeconds,
                  e.keysPerMinute,
                  e.wordsPerMinute,
                  std::string(e.rating.value_or("")),
                  {},
                  {},
                  {}};
        if (e.pairs) kept.pairs.assign(e.pairs->begin(), e.pairs->end());
        for (const StoredCharacter& c : e.characters.characters) {
            kept.characters[c.character] = c;
            for (const StoredTypedInstead& typed : e.characters.typedInstead(c))
                kept.typedInstead[c.character][typed.key] = typed.count;
        }
        rows.push_back(kept);
    });
    return rows;
}

// The number after the label of a results row.
int64_t shownNumber(const Session& run, int column, int row, int width) {
    return std::stoll(run.text(column, row, width));
}

// The figures of the results block and the rating beside them, as the journal must keep
// them.
void expectKeptAsShown(const Kept& kept, const Session& run) {
    EXPECT_EQ(kept.errors, shownNumber(run, 22, 17, 5));
    EXPECT_EQ(kept.duration, shownNumber(run, 22, 18, 3));
    EXPECT_EQ(kept.keysPerMinute, shownNumber(run, 22, 20, 3));
    EXPECT_EQ(kept.wordsPerMinute, shownNumber(run, 22, 21, 3));
    EXPECT_EQ(kept.rating, trimmed(run.text(40, 17, 22)) + trimmed(run.text(40, 18, 22)));
}

char32_t character(const std::string& utf8) {
    return decodeUtf8(utf8)->value;
}

class JournalSession : public testing::Test {
protected:
    SessionSetup withJournal() {
        SessionSetup setup;
        setup.journal = &journal;
        return setup;
    }
    TempDirectory directory;
    std::string path = directory.file("journal.sqlite3");
    SqliteJournal journal{{path, false}};
};

TEST_F(JournalSession, ADrillIsKeptWithTheFiguresItsResultsShowed) {
    Session run = Session::fresh(withJournal());
    run.keys("\r").keys("s").keys(" ");
    const long dealtAt = run.elapsedMs();
    const std::string first = expectedAt(run, 1);
    const std::string wrong = first == "a" ? "b" : "a";
    // Two seconds to the first key, which is wrong; then Left, an extended key; then the
    // right one. Every later key comes at once.
    run.wait(2).keys(wrong).wait(0.5).extendedKey(75).wait(0.25).keys(first);
    run.wait(9);
    typeDealt(run, 2);
    ASSERT_EQ(run.text(3, 17, 13), "Broj grešaka:");

    std::vector<Kept> rows = journalRows(path);
    ASSERT_EQ(rows.size(), 1u);
    const Kept& drill = rows[0];
    EXPECT_EQ(drill.kind, "drill");
    EXPECT_EQ(drill.detail, "Samo mala slova");
    EXPECT_EQ(drill.keys, 35);
    expectKeptAsShown(drill, run);
    EXPECT_EQ(drill.errors, 3);

    // Every dealt position was due once and typed right.
    std::map<char32_t, int64_t> dealt;
    for (int position = 1; position <= drillPositions; ++position)
        ++dealt[character(expectedAt(run, position))];
    ASSERT_EQ(drill.characters.size(), dealt.size());
    int64_t missed = 0;
    for (const auto& [c, figures] : drill.characters) {
        EXPECT_EQ(figures.expected, dealt[c]);
        EXPECT_EQ(figures.typedRight, dealt[c]);
        missed += figures.missed;
    }
    // The screen counts the two codes of the extended key as two errors; the figures of
    // the characters count it as one wrong key.
    EXPECT_EQ(missed, 2);
    EXPECT_EQ(drill.keystrokes, 37);
    // The wrong letter and the extended key, one key each, were typed instead of the first,
    // at one position.
    char32_t due = character(first);
    EXPECT_EQ(drill.characters.at(due).missed, 2);
    EXPECT_EQ(drill.characters.at(due).missedOccurrences, 1);
    EXPECT_EQ(
        drill.typedInstead.at(due),
        (std::map<char32_t, int64_t>{{character(wrong), 1}, {storedExtendedKeyBase + 75, 1}}));
    // On the millisecond clock, from the deal to the last key, the error signals' time
    // among it: 2.75 s and three signals to type the first position right, nine seconds
    // for the second, and nothing for the rest.
    int64_t total = 0;
    for (const auto& [c, figures] : drill.characters) total += figures.msToTypeRight;
    EXPECT_EQ(total, run.elapsedMs() - dealtAt);
    EXPECT_GE(drill.characters.at(due).msToTypeRight, 2750);
    EXPECT_GE(drill.characters.at(character(expectedAt(run, 2))).msToTypeRight, 9000);

    // Every position after the first follows another: the pairs hold them all, and the
    // time of all but the first.
    std::map<std::pair<char32_t, char32_t>, int64_t> followed;
    for (int position = 2; position <= drillPositions; ++position)
        ++followed[{character(expectedAt(run, position - 1)),
                    character(expectedAt(run, position))}];
    ASSERT_EQ(drill.pairs.size(), followed.size());
    int64_t pairMs = 0;
    for (const StoredPair& pair : drill.pairs) {
        EXPECT_EQ(pair.expected, (followed[{pair.before, pair.due}]))
            << static_cast<uint32_t>(pair.due);
        EXPECT_EQ(pair.missedOccurrences, 0);
        pairMs += pair.msToTypeRight;
    }
    EXPECT_EQ(pairMs, total - drill.characters.at(due).msToTypeRight);
    EXPECT_EQ(journal.report(), "");
}

TEST_F(JournalSession, ATextExerciseIsKeptWithTheFiguresItsResultsShowed) {
    SessionSetup setup = withJournal();
    setup.prepare = [](const std::filesystem::path& dir) {
        writeFile(dir / "tekst.txt", practiceFile(2));
    };
    Session run = Session::fresh(setup);
    run.keys("\r").keys("c").keys("tekst.txt").keys("\r").keys(" ");
    const long shownAt = run.elapsedMs();
    std::string text = practiceLine(1) + practiceLine(2);
    // One wrong key, Enter, where the fifth character is due.
    run.keys(text.substr(0, 4)).keys("\r").keys(text.substr(4, 113)).wait(30);
    run.keys(text.substr(117));
    ASSERT_EQ(run.text(3, 17, 13), "Broj grešaka:");

    std::vector<Kept> rows = journalRows(path);
    ASSERT_EQ(rows.size(), 1u);
    const Kept& kept = rows[0];
    EXPECT_EQ(kept.kind, "text");
    EXPECT_EQ(kept.detail, "tekst.txt");
    EXPECT_EQ(kept.keys, 119);
    expectKeptAsShown(kept, run);
    EXPECT_EQ(kept.errors, 1);
    EXPECT_EQ(kept.rating, "Vrlo dobar rezultat !");

    int64_t expected = 0, total = 0;
    for (const auto& [c, figures] : kept.characters) {
        expected += figures.expected;
        total += figures.msToTypeRight;
    }
    EXPECT_EQ(expected, 118);
    EXPECT_EQ(total, run.elapsedMs() - shownAt);
    char32_t fifth = static_cast<unsigned char>(text[4]);
    EXPECT_EQ(kept.typedInstead.at(fifth), (std::map<char32_t, int64_t>{{U'\r', 1}}));
    EXPECT_EQ(kept.keystrokes, 119);
    // The pair that ends at the fifth character was missed once.
    char32_t fourth = static_cast<unsigned char>(text[3]);
    auto missedPair = std::find_if(kept.pairs.begin(), kept.pairs.end(), [&](const StoredPair& p) {
        return p.before == fourth && p.due == fifth;
    });
    ASSERT_NE(missedPair, kept.pairs.end());
    EXPECT_EQ(missedPair->missedOccurrences, 1);
}

TEST_F(JournalSession, ASpeedTestIsKeptWithItsMeasurement) {
    Session run = Session::fresh(withJournal());
    run.keys("\r").keys("k").keys(" ").keys("brzo").wait(3).keys(" ").keys("\r");
    ASSERT_EQ(run.text(5, 19, 20), "Mjerenje je trajalo:");
    std::vector<Kept> rows = journalRows(path);
    ASSERT_EQ(rows.size(), 1u);
    const Kept& kept = rows[0];
    EXPECT_EQ(kept.kind, "speed");
    EXPECT_EQ(kept.keys, 6);
    EXPECT_EQ(kept.keystrokes, 6);
    EXPECT_EQ(kept.errors, std::nullopt);
    EXPECT_EQ(kept.duration, shownNumber(run, 26, 19, 3));
    EXPECT_EQ(kept.keysPerMinute, shownNumber(run, 26, 21, 4));
    EXPECT_EQ(kept.wordsPerMinute, shownNumber(run, 26, 22, 4));
    EXPECT_EQ(kept.keysPerMinute, 120);
    EXPECT_EQ(kept.rating, "");
    EXPECT_TRUE(kept.characters.empty());
}

TEST_F(JournalSession, NothingIsKeptOfAnExerciseLeftAtItsStartScreen) {
    SessionSetup setup = withJournal();
    setup.prepare = [](const std::filesystem::path& dir) {
        writeFile(dir / "tekst.txt", practiceFile(2));
    };
    Session run = Session::fresh(setup);
    run.keys("\r").keys("s").keys("\x1b");
    run.keys("c").keys("tekst.txt").keys("\r").keys("\x1b");
    ASSERT_TRUE(run.atMainMenu());
    EXPECT_FALSE(std::filesystem::exists(path));
    // Escape at the first key is an exercise with results, and so is kept.
    run.keys("s").keys(" ").keys("\x1b");
    ASSERT_EQ(run.text(3, 17, 13), "Broj grešaka:");
    std::vector<Kept> rows = journalRows(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].errors, 1);
    ASSERT_EQ(rows[0].characters.size(), 1u);
    const StoredCharacter& escaped = rows[0].characters.begin()->second;
    EXPECT_EQ(escaped.expected, 1);
    EXPECT_EQ(escaped.typedRight, 0);
    EXPECT_EQ(escaped.msToTypeRight, 0);
}

// Another program holds the journal as the drill ends: the results show at once, and the
// exercise is written at the next key wait once the lock is gone.
TEST_F(JournalSession, ALockedJournalGetsTheExerciseAtTheNextKeyWait) {
    SqliteJournal({path, false}).record(sampleDrill());
    Database other = Database::open(path, Database::Access::readWrite, std::chrono::seconds(1));
    std::optional<WriteTransaction> held(std::in_place, other);
    Session run = Session::fresh(withJournal());
    run.keys("\r").keys("s").keys(" ");
    typeDealt(run, 1);
    ASSERT_EQ(run.text(3, 17, 13), "Broj grešaka:");
    held.reset();
    EXPECT_EQ(journalRows(path).size(), 1u);
    // The question after the results waits for a key; the wait tries again.
    run.wait(1);
    EXPECT_EQ(journalRows(path).size(), 2u);
    EXPECT_EQ(journal.report(), "");
}

}  // namespace
}  // namespace tasto::test
