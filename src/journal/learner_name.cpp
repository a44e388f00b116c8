#include "journal/learner_name.h"

namespace tasto {

std::string learnerName(Database& journal) {
    if (journal.queryInteger("PRAGMA user_version") < 2) return {};
    Statement name = journal.prepare("SELECT name FROM learner");
    return name.step() ? std::string(name.text(0)) : std::string();
}

void setLearnerName(Database& journal, std::string_view name) {
    Statement update = journal.prepare("UPDATE learner SET name = ?");
    update.bind(1, name);
    update.step();
}

}  // namespace tasto
