#include "lessons/lesson_table.h"

namespace tasto {

PhraseSets phraseSets;

}  // namespace tasto
