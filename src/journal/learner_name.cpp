#include "journal/learner_name.h"

#include "dos/cp852.h"

namespace tasto {

std::optional<std::string> acceptedLearnerName(std::string_view typed) {
    std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string();
    typed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    std::size_t characters = 0;
    for (std::string_view rest = typed; !rest.empty(); ++characters) {
        auto decoded = decodeUtf8(rest);
        if (!decoded) return std::nullopt;
        char32_t c = decoded->value;
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029 || c == 0xfffe ||
            c == 0xffff)
            return std::nullopt;
        rest.remove_prefix(decoded->length);
    }
    if (characters > longestLearnerName) return std::nullopt;
    return std::string(typed);
}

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
