#pragma once
// Writing a small file whole, so that no failure or crash on the way can leave a part of
// it: the bytes go to a fresh file of their own, readable and writable by the owner only,
// which is flushed to disk before it takes the file's name. Every system call goes through
// FileSystemCalls, so that a test can see the order of the calls and make any one fail.

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tasto {

// The system calls of a write, one virtual function each; this class makes the real ones.
// Each returns what the call returns and leaves errno as the call left it.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    virtual int open(const std::string& path, int flags, mode_t mode = 0);
    virtual ssize_t pread(int descriptor, void* bytes, std::size_t count, off_t offset);
    virtual ssize_t pwrite(int descriptor, const void* bytes, std::size_t count, off_t offset);
    virtual int ftruncate(int descriptor, off_t length);
    virtual int fsync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int link(const std::string& existing, const std::string& name);
    virtual int unlink(const std::string& path);
    // A write lock on the whole file without waiting (fcntl F_SETLK): 0, or -1 when another
    // process holds a lock on it. The lock goes with the descriptor's close or the
    // process's end, however it ends.
    virtual int lockWhole(int descriptor);
    // The names in the directory; empty when it cannot be read.
    virtual std::vector<std::string> namesIn(const std::string& directory);
};

// The real calls.
FileSystemCalls& systemCalls();

// Makes `bytes` the content of `path`, replacing whatever file is there: the path names
// either the old file or the new one, never a half-written one. Where the directory
// refuses a new file but the file itself is writable, the file is rewritten in place
// instead, and a failed rewrite puts the old content back. A failure ends the program with
// the fatal error report; the old file is then as it was and nothing new is left.
void replaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                           FileSystemCalls& calls = systemCalls());

// Creates `path` with `bytes` as its content; false, and nothing written, when something of
// that name exists already. A failure ends the program with the fatal error report and
// leaves no file behind.
bool createFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                          FileSystemCalls& calls = systemCalls());

// Removes the fresh files that a write of `path` cut short by a kill or a crash left
// beside it. A fresh file that a write still under way holds is left alone.
void removeLeftoverFiles(const std::string& path, FileSystemCalls& calls = systemCalls());

}  // namespace tasto
