#pragma once
// A lesson: how to work through it, its five phrases with their letters, and the drill of
// a phrase on its digit key.

#include <string_view>

#include "lessons/lesson_table.h"

namespace tasto {

// Runs until Escape. The phrases are the screen's own copy for as long as it runs.
void showLesson(TextView lessonName, PhraseSets phrases);

}  // namespace tasto
