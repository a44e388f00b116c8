#include "journal/journal_image.h"

#include "journal/exercise_row.h"
#include "journal/journal_database.h"
#include "journal/journal_schema.h"

namespace tasto {

namespace {

Database openedUpToDate(std::span<const uint8_t> bytes) {
    Database database = Database::inMemory(bytes);
    const JournalSchema& schema = journalSchema();
    JournalLook look = lookAtJournal(database, schema);
    if (look.shape != JournalShape::empty) checkJournalIntact(database);
    if (look.shape != JournalShape::current) bringJournalUpToDate(database, schema);
    return database;
}

}  // namespace

JournalImage::JournalImage(std::span<const uint8_t> bytes) : database_(openedUpToDate(bytes)) {}

void JournalImage::record(const ExerciseRecord& exercise, const JournalTimes& finished) {
    ExerciseInsert(database_).add(exercise, finished);
}

bool JournalImage::holdsExercises() {
    return database_.queryInteger("SELECT EXISTS (SELECT 1 FROM exercises)") != 0;
}

}  // namespace tasto
