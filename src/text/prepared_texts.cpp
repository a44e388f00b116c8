#include "text/prepared_texts.h"

namespace tasto {

// A directory that does not exist holds no file, so the build's copy costs an installed
// program nothing, and the installed texts come first where both are present.
std::string preparedTextsDirectories() {
    return std::string(TASTO_TEXTS_DIR) + ":" + TASTO_BUILD_TEXTS_DIR;
}

}  // namespace tasto
