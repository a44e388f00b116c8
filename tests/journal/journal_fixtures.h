#pragma once
// What the journal's tests share: a temporary directory, a file's bytes, sample exercises
// and the fixture journals under tests/journal/fixtures.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/exercise_record.h"
#include "journal/sqlite_database.h"
#include "support/temp_directory.h"

namespace tasto::test {

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The source directory's fixture of that name.
inline std::string fixturePath(const std::string& name) {
    return std::string(TASTO_JOURNAL_FIXTURES) + "/" + name;
}

inline std::string fixtureText(const std::string& name) {
    return fileBytes(fixturePath(name));
}

// A journal file made from one of the SQL fixtures, as an older program left it: no
// write-ahead log beside it.
inline void loadSqlFixture(const std::string& fixture, const std::string& path) {
    writeBytes(path, "");
    Database database = Database::open(path, Database::Access::readWrite, std::chrono::seconds(1));
    database.execute(fixtureText(fixture));
}

inline int64_t rowCount(const std::string& path) {
    Database database = Database::open(path, Database::Access::readOnly, std::chrono::seconds(1));
    return database.queryInteger("SELECT count(*) FROM exercises");
}

// The CP852 code of a character written in UTF-8.
inline uint8_t codeOf(TextView cp852) {
    return static_cast<uint8_t>(cp852.codes().at(0));
}

// A lowercase drill with two characters missed: č typed as ć twice and once as c (at two
// of its positions), and an extended key (Left) while s was due, two errors on the
// screen and one wrong key here.
inline ExerciseRecord sampleDrill() {
    ExerciseRecord drill;
    drill.kind = ExerciseKind::characterDrill;
    drill.detail = "Samo mala slova"_cp;
    drill.keys = 35;
    drill.keystrokes = 39;
    drill.errors = 5;
    drill.durationSeconds = 12;
    drill.keysPerMinute = 175;
    drill.wordsPerMinute = 35;
    drill.rating = "Vrlo dobar rezultat !"_cp;
    drill.characters = {
        {codeOf("č"_cp), 4, 4, 3, 2, 2900, {{codeOf("ć"_cp), 2}, {'c', 1}}},
        {'s', 5, 5, 1, 1, 1500, {{extendedKeyBase + 75, 1}}},
        {' ', 8, 8, 0, 0, 2400, {}},
    };
    drill.pairs = {
        {' ', codeOf("č"_cp), 3, 2, 3, 2400},
        {'s', ' ', 4, 0, 4, 1100},
        {codeOf("č"_cp), 's', 2, 1, 2, 900},
    };
    return drill;
}

inline ExerciseRecord sampleSpeedTest() {
    ExerciseRecord speed;
    speed.kind = ExerciseKind::speedTest;
    speed.keys = 120;
    speed.keystrokes = 119;
    speed.durationSeconds = 30;
    speed.keysPerMinute = 240;
    speed.wordsPerMinute = 48;
    return speed;
}

}  // namespace tasto::test
