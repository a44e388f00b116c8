#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/program_end.h"

namespace tasto {

std::string environmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

namespace {

bool isFileNotDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

std::string searchPath(const std::string& name, std::string_view directories) {
    if (name.empty()) return "";
    if (isFileNotDirectory(name)) return name;
    while (!directories.empty()) {
        std::size_t colon = directories.find(':');
        std::string directory(directories.substr(0, colon));
        directories = colon == std::string_view::npos ? "" : directories.substr(colon + 1);
        if (directory.empty()) continue;
        if (directory.back() != '/') directory += '/';
        std::string candidate = directory + name;
        if (isFileNotDirectory(candidate)) return candidate;
    }
    return "";
}

unsigned fileAttributes(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        failWithError(errno, "cannot read the attributes of " + path);
    unsigned bits = 0;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) bits |= attribute::readOnly;
    std::size_t slash = path.find_last_of('/');
    std::string_view base =
        slash == std::string::npos ? path : std::string_view(path).substr(slash + 1);
    if (!base.empty() && base[0] == '.') bits |= attribute::hidden;
    if (!S_ISREG(info.st_mode)) bits |= attribute::system;
    return bits;
}

std::optional<ByteFile> ByteFile::openExisting(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    return ByteFile(fd, path);
}

std::optional<ByteFile> ByteFile::openForReading(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    return ByteFile(fd, path);
}

ByteFile::ByteFile(ByteFile&& other) noexcept
    : descriptor_(other.descriptor_),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      endSeen_(other.endSeen_) {
    other.descriptor_ = -1;
}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = other.descriptor_;
        path_ = std::move(other.path_);
        buffer_ = std::move(other.buffer_);
        next_ = other.next_;
        endSeen_ = other.endSeen_;
        other.descriptor_ = -1;
    }
    return *this;
}

ByteFile::~ByteFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

long ByteFile::size() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) failWithError(errno, "cannot read the size of " + path_);
    return static_cast<long>(info.st_size);
}

void ByteFile::fill() {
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

bool ByteFile::atEnd() {
    if (next_ < buffer_.size()) return false;
    if (!endSeen_) fill();
    return next_ >= buffer_.size();
}

uint8_t ByteFile::read() {
    if (atEnd()) failWithError(EIO, "cannot read past the end of " + path_);
    return buffer_[next_++];
}

void ByteFile::close() {
    if (descriptor_ < 0) return;
    int fd = descriptor_;
    descriptor_ = -1;
    if (::close(fd) != 0) failWithError(errno, "cannot close " + path_);
}

}  // namespace tasto
