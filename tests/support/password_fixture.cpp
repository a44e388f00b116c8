#include <fstream>
#include <stdexcept>

#include "password/password_file.h"
#include "support/session.h"

namespace tasto::test {

void writeFreshPasswordFile(const std::filesystem::path& directory) {
    PasswordFileBytes bytes = encodePasswordFile(""_cp, stateNoPassword);
    std::ofstream file(directory / passwordFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush())
        throw std::runtime_error("cannot write the password file into " + directory.string());
}

}  // namespace tasto::test
