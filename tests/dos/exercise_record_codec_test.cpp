#include "dos/exercise_record_codec.h"

#include <gtest/gtest.h>

namespace tasto {
namespace {

// Every field set, none to its default, and values at the ends of their types.
ExerciseRecord everyField() {
    ExerciseRecord exercise;
    exercise.kind = ExerciseKind::lessonPhrase;
    // A CP852 letter and a zero byte in the middle.
    exercise.detail = Text::fromCodes(std::string("Lekcija \x9f\0!", 11));
    exercise.keys = 2'147'483'647;
    exercise.keystrokes = 40;
    exercise.errors = -1;
    exercise.durationSeconds = 61;
    exercise.keysPerMinute = 175;
    exercise.wordsPerMinute = 35;
    exercise.rating = "Vrlo dobar rezultat !  "_cp;
    exercise.characters = {
        {0x9f, 4, 4, 3, 2, 9'000'000'000'000LL, {{0x86, 2}, {extendedKeyBase + 75, 1}}},
        {' ', 8, 7, 0, 0, 0, {}},
    };
    exercise.pairs = {{' ', 0x9f, 3, 2, 3, 8'000'000'000'000LL}, {0x9f, ' ', 4, 0, 4, 900}};
    return exercise;
}

TEST(ExerciseRecordCodec, GivesBackTheSameRecord) {
    ExerciseRecord speed;
    speed.kind = ExerciseKind::speedTest;
    speed.keys = 120;
    for (const ExerciseRecord& record : {everyField(), speed, ExerciseRecord{}})
        EXPECT_EQ(decodeExerciseRecord(encodeExerciseRecord(record)), record);
}

TEST(ExerciseRecordCodec, RefusesBytesItDidNotMake) {
    std::vector<uint8_t> bytes = encodeExerciseRecord(everyField());
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(decodeExerciseRecord(std::span(bytes).first(size)), std::nullopt) << size;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(decodeExerciseRecord(longer), std::nullopt);
    std::vector<uint8_t> unknownKind = bytes;
    unknownKind[0] = 6;
    EXPECT_EQ(decodeExerciseRecord(unknownKind), std::nullopt);
    // A count of characters far beyond the bytes there.
    std::vector<uint8_t> huge = encodeExerciseRecord(ExerciseRecord{});
    std::fill(huge.end() - 4, huge.end(), 0xff);
    EXPECT_EQ(decodeExerciseRecord(huge), std::nullopt);
}

}  // namespace
}  // namespace tasto
