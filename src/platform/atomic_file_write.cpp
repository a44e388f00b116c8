#include "platform/atomic_file_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string_view>

#include "dos/program_end.h"

namespace tasto {

int FileSystemCalls::open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}
ssize_t FileSystemCalls::pread(int descriptor, void* bytes, std::size_t count, off_t offset) {
    return ::pread(descriptor, bytes, count, offset);
}
ssize_t FileSystemCalls::pwrite(int descriptor, const void* bytes, std::size_t count,
                                off_t offset) {
    return ::pwrite(descriptor, bytes, count, offset);
}
int FileSystemCalls::ftruncate(int descriptor, off_t length) {
    return ::ftruncate(descriptor, length);
}
int FileSystemCalls::fsync(int descriptor) {
    return ::fsync(descriptor);
}
int FileSystemCalls::close(int descriptor) {
    return ::close(descriptor);
}
int FileSystemCalls::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int FileSystemCalls::link(const std::string& existing, const std::string& name) {
    return ::link(existing.c_str(), name.c_str());
}
int FileSystemCalls::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}
int FileSystemCalls::lockWhole(int descriptor) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(descriptor, F_SETLK, &whole);
}
std::vector<std::string> FileSystemCalls::namesIn(const std::string& directory) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

FileSystemCalls& systemCalls() {
    static FileSystemCalls real;
    return real;
}

namespace {

// A fresh file is named after its target: "lozinka.dat.tasto-k3x9q0". The tag keeps the
// pattern clear of any name a user would give a copy of the file.
constexpr std::string_view freshTag = ".tasto-";
constexpr std::string_view freshAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t freshRandomLength = 6;

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view baseNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
}

std::string freshNameFor(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, freshAlphabet.size() - 1);
    std::string name = target + std::string(freshTag);
    for (std::size_t i = 0; i < freshRandomLength; ++i) name += freshAlphabet[pick(random)];
    return name;
}

bool isFreshNameOf(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + freshTag.size() + freshRandomLength) return false;
    if (name.substr(0, target.size()) != target) return false;
    if (name.substr(target.size(), freshTag.size()) != freshTag) return false;
    return name.substr(target.size() + freshTag.size()).find_first_not_of(freshAlphabet) ==
           std::string_view::npos;
}

// All of `bytes` from the start of the file; false, with errno, when a call fails.
bool writeFromStart(FileSystemCalls& calls, int descriptor, std::span<const uint8_t> bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        ssize_t written = calls.pwrite(descriptor, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += written;
    }
    return true;
}

// A descriptor closed on every way out; close() reports what the implicit one cannot.
class Descriptor {
public:
    Descriptor(FileSystemCalls& calls, int descriptor) : calls_(calls), descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) calls_.close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    void close(const std::string& what) {
        int descriptor = descriptor_;
        descriptor_ = -1;
        if (calls_.close(descriptor) != 0) failWithError(errno, "cannot close " + what);
    }

private:
    FileSystemCalls& calls_;
    int descriptor_;
};

// The new content under a name of its own beside the target, so that a rename or link can
// give it the target's name in one step. The name is removed on every way out unless the
// file has taken the target's name by a rename. The file stays open and locked until the
// end, which tells removeLeftoverFiles in another run that it is no leftover.
class FreshFile {
public:
    FreshFile(FileSystemCalls& calls, const std::string& target) : calls_(calls), target_(target) {}
    ~FreshFile() {
        if (named_) calls_.unlink(name_);
        if (descriptor_ >= 0) calls_.close(descriptor_);
    }
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    // False, with errno, when the directory takes no new file.
    bool create() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = freshNameFor(target_);
            // Readable and writable by the owner only, and never an existing file or link.
            int descriptor = calls_.open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (descriptor >= 0) {
                descriptor_ = descriptor;
                name_ = std::move(name);
                named_ = true;
                // Where the file system keeps no locks, a leftover is only ever judged by
                // the run that finds it, at its start.
                calls_.lockWhole(descriptor_);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    // The content, and on disk before anything may give the file the target's name: a
    // crash after a rename of unflushed data can leave the target short.
    void writeAndFlush(std::span<const uint8_t> bytes) {
        if (!writeFromStart(calls_, descriptor_, bytes))
            failWithError(errno, "cannot write " + target_);
        if (calls_.fsync(descriptor_) != 0)
            failWithError(errno, "cannot flush " + target_ + " to disk");
    }

    const std::string& name() const { return name_; }

    // The file now goes by the target's name alone.
    void renamed() { named_ = false; }
    void dropName() {
        named_ = false;
        if (calls_.unlink(name_) != 0) failWithError(errno, "cannot remove " + name_);
    }
    void close() {
        int descriptor = descriptor_;
        descriptor_ = -1;
        if (calls_.close(descriptor) != 0) failWithError(errno, "cannot close " + target_);
    }

private:
    FileSystemCalls& calls_;
    std::string target_;
    std::string name_;
    int descriptor_ = -1;
    bool named_ = false;
};

// A rename or link is only lasting once the directory that records it is on disk too.
void flushDirectoryOf(const std::string& path, FileSystemCalls& calls) {
    std::string directory = directoryOf(path);
    int descriptor = calls.open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) failWithError(errno, "cannot open the directory " + directory);
    Descriptor opened(calls, descriptor);
    if (calls.fsync(descriptor) != 0)
        failWithError(errno, "cannot flush the directory " + directory + " to disk");
}

std::vector<uint8_t> readWhole(FileSystemCalls& calls, int descriptor, const std::string& path) {
    std::vector<uint8_t> content;
    uint8_t block[4096];
    for (;;) {
        ssize_t got =
            calls.pread(descriptor, block, sizeof block, static_cast<off_t>(content.size()));
        if (got == 0) return content;
        if (got < 0) {
            if (errno == EINTR) continue;
            failWithError(errno, "cannot read " + path);
        }
        content.insert(content.end(), block, block + got);
    }
}

bool rewriteWhole(FileSystemCalls& calls, int descriptor, std::span<const uint8_t> bytes) {
    return calls.ftruncate(descriptor, 0) == 0 && writeFromStart(calls, descriptor, bytes) &&
           calls.fsync(descriptor) == 0;
}

// For a file the user may write in a directory the user may not (a shared classroom
// directory, a file handed out): no fresh file can stand beside it, so it is rewritten
// where it is. False, with nothing changed, when the file cannot be opened for writing.
bool rewriteInPlace(const std::string& path, std::span<const uint8_t> bytes,
                    FileSystemCalls& calls) {
    int descriptor = calls.open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return false;
    Descriptor file(calls, descriptor);
    std::vector<uint8_t> old = readWhole(calls, descriptor, path);
    if (!rewriteWhole(calls, descriptor, bytes)) {
        int error = errno;
        if (rewriteWhole(calls, descriptor, old)) failWithError(error, "cannot write " + path);
        failWithError(error, "cannot write " + path + " nor put its old content back");
    }
    file.close(path);
    return true;
}

}  // namespace

void replaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                           FileSystemCalls& calls) {
    FreshFile fresh(calls, path);
    if (!fresh.create()) {
        int error = errno;
        if ((error == EACCES || error == EPERM) && rewriteInPlace(path, bytes, calls)) return;
        failWithError(error, "cannot create a new " + path);
    }
    fresh.writeAndFlush(bytes);
    if (calls.rename(fresh.name(), path) != 0) failWithError(errno, "cannot replace " + path);
    fresh.renamed();
    flushDirectoryOf(path, calls);
    fresh.close();
}

bool createFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                          FileSystemCalls& calls) {
    FreshFile fresh(calls, path);
    if (!fresh.create()) failWithError(errno, "cannot create a new " + path);
    fresh.writeAndFlush(bytes);
    // Unlike a rename, a link never replaces: an existing file keeps its name and content.
    if (calls.link(fresh.name(), path) != 0) {
        if (errno == EEXIST) return false;
        failWithError(errno, "cannot create " + path);
    }
    fresh.dropName();
    flushDirectoryOf(path, calls);
    fresh.close();
    return true;
}

void removeLeftoverFiles(const std::string& path, FileSystemCalls& calls) {
    const std::string directory = directoryOf(path);
    const std::string_view target = baseNameOf(path);
    for (const std::string& name : calls.namesIn(directory)) {
        if (!isFreshNameOf(name, target)) continue;
        std::string leftover = directory + "/" + name;
        // Never through a link, and never waiting on something that is no file of ours.
        int descriptor =
            calls.open(leftover, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (descriptor < 0) continue;
        Descriptor file(calls, descriptor);
        // A lock held elsewhere is a write still under way.
        if (calls.lockWhole(descriptor) == 0) calls.unlink(leftover);
    }
}

}  // namespace tasto
