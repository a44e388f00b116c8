#pragma once
// The journal as the program sees it in the browser: each record is handed to the page at
// once, as bytes, and the page keeps it with the journal module, apart from the program.

#include "dos/exercise_record.h"

namespace tasto {

class WebJournal final : public ExerciseJournal {
public:
    void record(const ExerciseRecord& exercise) override;
};

}  // namespace tasto
