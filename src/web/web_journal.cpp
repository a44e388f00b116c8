#include "web/web_journal.h"

#include <emscripten.h>

#include <vector>

#include "dos/exercise_record_codec.h"

namespace tasto {

namespace {

// clang-format off
// The page stamps the record with the time it arrives and keeps it; a copy of the bytes,
// as the program's memory may move.
EM_JS(void, webKeepExercise, (const uint8_t* bytes, int size), {
    Module.page.keepExercise(HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

}  // namespace

void WebJournal::record(const ExerciseRecord& exercise) {
    std::vector<uint8_t> bytes = encodeExerciseRecord(exercise);
    webKeepExercise(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace tasto
