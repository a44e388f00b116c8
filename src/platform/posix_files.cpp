#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "dos/program_end.h"
#include "platform/atomic_file_write.h"

namespace tasto {

namespace {

// The directories of a list like PATH, each ending in '/'; empty entries are left out.
std::vector<std::string> directoriesOf(std::string_view list) {
    std::vector<std::string> directories;
    while (!list.empty()) {
        std::size_t colon = list.find(':');
        std::string directory(list.substr(0, colon));
        list = colon == std::string_view::npos ? "" : list.substr(colon + 1);
        if (directory.empty()) continue;
        if (directory.back() != '/') directory += '/';
        directories.push_back(std::move(directory));
    }
    return directories;
}

bool isFileNotDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The program's file from the name it was started by: a name with a slash in it is a path,
// one without was found along PATH, as a shell finds it.
std::string programFileOf(const std::string& startedAs) {
    std::string path = startedAs.find('/') == std::string::npos ? "" : startedAs;
    if (path.empty()) {
        const char* searched = std::getenv("PATH");
        for (const std::string& directory : directoriesOf(searched ? searched : "")) {
            std::string candidate = directory + startedAs;
            if (isFileNotDirectory(candidate) && ::access(candidate.c_str(), X_OK) == 0) {
                path = std::move(candidate);
                break;
            }
        }
    }
    if (path.empty()) return "";
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return "";
    std::string real(resolved);
    std::free(resolved);
    return real;
}

unsigned attributesOf(const std::string& path, const struct stat& info) {
    unsigned bits = 0;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) bits |= attribute::readOnly;
    std::size_t slash = path.find_last_of('/');
    std::string_view base =
        slash == std::string::npos ? path : std::string_view(path).substr(slash + 1);
    if (!base.empty() && base[0] == '.') bits |= attribute::hidden;
    if (!S_ISREG(info.st_mode)) bits |= attribute::system;
    return bits;
}

// A descriptor read through a buffer of its own.
class DescriptorFile final : public ByteFile {
public:
    DescriptorFile(int descriptor, std::string path)
        : descriptor_(descriptor), path_(std::move(path)) {}
    DescriptorFile(const DescriptorFile&) = delete;
    DescriptorFile& operator=(const DescriptorFile&) = delete;
    ~DescriptorFile() override {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    long size() override {
        struct stat info {};
        if (::fstat(descriptor_, &info) != 0)
            failWithError(errno, "cannot read the size of " + path_);
        return static_cast<long>(info.st_size);
    }

    bool atEnd() override {
        if (next_ < buffer_.size()) return false;
        if (!endSeen_) fill();
        return next_ >= buffer_.size();
    }

    uint8_t read() override {
        if (atEnd()) failWithError(EIO, "cannot read past the end of " + path_);
        return buffer_[next_++];
    }

    void close() override {
        if (descriptor_ < 0) return;
        int fd = descriptor_;
        descriptor_ = -1;
        if (::close(fd) != 0) failWithError(errno, "cannot close " + path_);
    }

private:
    void fill() {
        buffer_.resize(4096);
        next_ = 0;
        for (;;) {
            ssize_t got = ::read(descriptor_, buffer_.data(), buffer_.size());
            if (got >= 0) {
                buffer_.resize(static_cast<std::size_t>(got));
                endSeen_ = got == 0;
                return;
            }
            if (errno != EINTR) failWithError(errno, "cannot read " + path_);
        }
    }

    int descriptor_ = -1;
    std::string path_;
    std::vector<uint8_t> buffer_;
    std::size_t next_ = 0;
    bool endSeen_ = false;
};

// Non-blocking, so that a FIFO or a device opens at once and its attributes refuse it.
OpenedFile openFile(const std::string& path, int flags) {
    int descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (descriptor < 0) {
        int error = errno;
        // A file it cannot open may still show what keeps it closed: READ ONLY, HIDDEN.
        if (::stat(path.c_str(), &info) != 0) return {nullptr, 0, error};
        if (S_ISDIR(info.st_mode)) return {nullptr, 0, EISDIR};
        return {nullptr, attributesOf(path, info), error};
    }
    if (::fstat(descriptor, &info) != 0) {
        int error = errno;
        ::close(descriptor);
        failWithError(error, "cannot read the attributes of " + path);
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return {nullptr, 0, EISDIR};
    }
    return {std::make_unique<DescriptorFile>(descriptor, path), attributesOf(path, info), 0};
}

}  // namespace

// Found at once, before anything can change the working directory a relative name means.
PosixFiles::PosixFiles(const std::string& startedAs)
    : programPath_(startedAs.empty() ? "" : programFileOf(startedAs)) {}

PosixFiles PosixFiles::ofRunningProgram(const std::string& startedAs) {
    // Whoever starts a program chooses the name it is started by; the kernel's record of its
    // file holds also when that name is no path and no directory along PATH holds it.
    constexpr const char* recorded = "/proc/self/exe";
    return PosixFiles(::access(recorded, F_OK) == 0 ? recorded : startedAs);
}

std::string PosixFiles::environmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

std::string PosixFiles::programPath() {
    return programPath_;
}

bool PosixFiles::isFile(const std::string& path) {
    return isFileNotDirectory(path);
}

std::vector<std::string> PosixFiles::namesIn(const std::string& directory) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

OpenedFile PosixFiles::openExisting(const std::string& path) {
    return openFile(path, O_RDWR);
}

OpenedFile PosixFiles::openForReading(const std::string& path) {
    return openFile(path, O_RDONLY);
}

void PosixFiles::replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    replaceFileAtomically(path, bytes);
}

void PosixFiles::removeLeftovers(const std::string& path) {
    removeLeftoverFiles(path);
}

bool PosixFiles::createFile(const std::string& path, std::span<const uint8_t> bytes) {
    return createFileAtomically(path, bytes);
}

}  // namespace tasto
