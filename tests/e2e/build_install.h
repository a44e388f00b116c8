#pragma once
// This build installed under a prefix, as `make install` does. Every install writes the
// build's one install_manifest.txt, so tests that install at once take turns, each keeping
// its own copy of the manifest.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tasto::test {

struct BuildInstall {
    int status = -1;
    std::string log;
    // The build's manifest as this install left it.
    std::filesystem::path manifest;
};

inline BuildInstall installBuild(const std::filesystem::path& prefix,
                                 const std::filesystem::path& scratch) {
    BuildInstall done;
    const std::string build = TASTO_BUILD_DIR;
    int lock = ::open((build + "/install.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    const std::filesystem::path log = scratch / "install.log";
    done.status = std::system((std::string(TASTO_CMAKE_COMMAND) + " --install " + build +
                               " --prefix " + prefix.string() + " > " + log.string() + " 2>&1")
                                  .c_str());
    done.manifest = scratch / "install_manifest.txt";
    std::filesystem::copy_file(build + "/install_manifest.txt", done.manifest,
                               std::filesystem::copy_options::overwrite_existing);
    if (lock >= 0) ::close(lock);
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    done.log = text.str();
    return done;
}

}  // namespace tasto::test
