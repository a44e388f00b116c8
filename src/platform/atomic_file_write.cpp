#include "platform/atomic_file_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "dos/program_end.h"

namespace tasto {

namespace {

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The new content under a name of its own in the same directory, so that a rename or link
// can give it the real name in one step. The name is removed on every way out unless the
// file has taken the real name by a rename.
class FreshFile {
public:
    explicit FreshFile(const std::string& target) : target_(target), name_(target + ".XXXXXX") {
        // mkostemp makes the file readable and writable by the owner only.
        descriptor_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (descriptor_ < 0) failWithError(errno, "cannot create a new " + target_);
    }
    ~FreshFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (named_) ::unlink(name_.c_str());
    }
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    void writeAndFlush(std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                failWithError(errno, "cannot write " + target_);
            }
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
        if (::fsync(descriptor_) != 0) failWithError(errno, "cannot flush " + target_ + " to disk");
        int fd = descriptor_;
        descriptor_ = -1;
        if (::close(fd) != 0) failWithError(errno, "cannot close " + target_);
    }

    const char* name() const { return name_.c_str(); }

    // The file now goes by the target's name alone.
    void renamed() { named_ = false; }
    void dropName() {
        named_ = false;
        if (::unlink(name_.c_str()) != 0) failWithError(errno, "cannot remove " + name_);
    }

private:
    std::string target_;
    std::string name_;
    int descriptor_ = -1;
    bool named_ = true;
};

// A rename or link is only lasting once the directory that records it is on disk too.
void flushDirectoryOf(const std::string& path) {
    std::string directory = directoryOf(path);
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) failWithError(errno, "cannot open the directory " + directory);
    int synced = ::fsync(fd);
    int error = errno;
    ::close(fd);
    if (synced != 0) failWithError(error, "cannot flush the directory " + directory + " to disk");
}

}  // namespace

void replaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    FreshFile fresh(path);
    fresh.writeAndFlush(bytes);
    if (::rename(fresh.name(), path.c_str()) != 0) failWithError(errno, "cannot replace " + path);
    fresh.renamed();
    flushDirectoryOf(path);
}

bool createFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    FreshFile fresh(path);
    fresh.writeAndFlush(bytes);
    // Unlike a rename, a link never replaces: an existing file keeps its name and content.
    if (::link(fresh.name(), path.c_str()) != 0) {
        if (errno == EEXIST) return false;
        failWithError(errno, "cannot create " + path);
    }
    fresh.dropName();
    flushDirectoryOf(path);
    return true;
}

}  // namespace tasto
