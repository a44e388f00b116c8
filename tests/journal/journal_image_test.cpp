#include "journal/journal_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/sqlite_journal.h"
#include "journal_fixtures.h"

namespace tasto {
namespace {

using test::TempDirectory;

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::string bytes = test::fileBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    test::writeBytes(path, std::string(bytes.begin(), bytes.end()));
}

const JournalTimes finished{"2026-12-22T09:15:04Z", "2026-12-22T10:15:04+01:00"};

TEST(JournalImage, TakesTheTerminalsFileAndGivesBackOneTheTerminalWritesOn) {
    TempDirectory directory;
    std::string terminal = directory.file("terminal.sqlite3");
    SqliteJournal({terminal, false}).record(test::sampleDrill());

    JournalImage image(bytesOf(terminal));
    ASSERT_TRUE(image.holdsExercises());
    image.record(test::sampleSpeedTest(), finished);

    std::string handedBack = directory.file("handed-back.sqlite3");
    writeFile(handedBack, image.bytes());
    SqliteJournal appended({handedBack, false});
    appended.record(test::sampleDrill());
    EXPECT_EQ(appended.report(), "");
    EXPECT_EQ(test::rowCount(handedBack), 3);
    Database check =
        Database::open(handedBack, Database::Access::readOnly, std::chrono::seconds(1));
    Statement integrity = check.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.text(0), "ok");
}

TEST(JournalImage, StartsEmptyAndKeepsWhatWasRecorded) {
    JournalImage fresh({});
    EXPECT_FALSE(fresh.holdsExercises());
    fresh.record(test::sampleDrill(), finished);
    JournalImage again(fresh.bytes());
    EXPECT_TRUE(again.holdsExercises());
    EXPECT_EQ(again.database().queryInteger("SELECT count(*) FROM exercises"), 1);
}

TEST(JournalImage, ReadsAnOlderJournalAsItsVersionHoldsIt) {
    TempDirectory directory;
    std::string path = directory.file("v1.sqlite3");
    test::loadSqlFixture("journal-v1.sql", path);
    int64_t rows = test::rowCount(path);
    JournalImage image(bytesOf(path));
    EXPECT_EQ(image.database().queryInteger("SELECT count(*) FROM exercises"), rows);
}

// A journal of some pages, so that a page in its middle can be spoiled.
std::vector<uint8_t> journalOfSomePages() {
    JournalImage image({});
    for (int i = 0; i < 200; ++i) image.record(test::sampleDrill(), finished);
    return image.bytes();
}

TEST(JournalImage, RefusesWhatIsNoJournalOfThisProgramOrIsDamaged) {
    std::vector<uint8_t> damaged = journalOfSomePages();
    constexpr std::size_t pageSize = 4096;
    ASSERT_GT(damaged.size(), 4 * pageSize);
    std::fill(damaged.begin() + 2 * pageSize, damaged.begin() + 3 * pageSize, 0x5a);

    Database other = Database::inMemory({});
    other.execute("CREATE TABLE notes (text TEXT)");
    Database newer = Database::inMemory(journalOfSomePages());
    newer.execute("PRAGMA user_version = 99");

    std::string text = "id,finished\n1,2026-12-22\n";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        JournalFault fault;
    } cases[] = {
        {"text", {text.begin(), text.end()}, JournalFault::notADatabase},
        {"another program's database", other.image(), JournalFault::notAJournal},
        {"a newer journal", newer.image(), JournalFault::newerSchema},
        {"a damaged journal", damaged, JournalFault::damaged},
    };
    for (const Case& c : cases) {
        try {
            JournalImage image(c.bytes);
            ADD_FAILURE() << c.what << " was taken";
        } catch (const JournalError& error) {
            EXPECT_EQ(error.fault, c.fault) << c.what << ": " << error.detail;
        }
    }
}

}  // namespace
}  // namespace tasto
