#include "platform/own_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/program_end.h"

namespace tasto {

void enterOwnDirectory(const std::string& directory) {
    if (directory.empty() || directory.front() != '/')
        throw ProgramEnd{1,
                         "tasto: no directory of its own: neither HOME nor XDG_DATA_HOME is set"};
    std::string path = directory + "/";
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string step = path.substr(0, slash);
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST)
            failWithError(errno, "cannot make " + step);
    }
    if (::chdir(directory.c_str()) != 0) failWithError(errno, "cannot work in " + directory);
}

}  // namespace tasto
