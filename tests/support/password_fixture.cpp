#include "support/session.h"

namespace tasto::test {

void writeFreshPasswordFile(const std::filesystem::path&) {}

}  // namespace tasto::test
