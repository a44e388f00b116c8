#include "text/prepared_texts.h"

namespace tasto {

std::string preparedTextsDirectory(std::string_view programPath) {
    if (programPath.empty()) return "";
    std::size_t slash = programPath.find_last_of('/');
    if (slash == std::string_view::npos) return TASTO_TEXTS_FROM_PROGRAM;
    std::string_view programDirectory = programPath.substr(0, slash);
    // Only the program the build made finds the build's copy: an installed one never reads
    // texts from a build tree that may have changed or gone since.
    if (programDirectory == TASTO_BUILD_PROGRAM_DIR) return TASTO_BUILD_TEXTS_DIR;
    return std::string(programDirectory) + "/" + TASTO_TEXTS_FROM_PROGRAM;
}

}  // namespace tasto
