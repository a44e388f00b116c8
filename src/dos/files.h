#pragma once
// The DOS file and environment services the screens use, as a device: the POSIX forms
// live in platform/, a test or another backend brings its own. READ ONLY is a file without
// any write permission bit, HIDDEN a name that starts with '.', SYSTEM anything that is not
// a regular file (a device, FIFO or socket), so that no file named by the user can hang a
// reader. A failing operation ends the program with the fatal error report.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tasto {

namespace attribute {
inline constexpr unsigned readOnly = 1;
inline constexpr unsigned hidden = 2;
inline constexpr unsigned system = 4;
}  // namespace attribute

// An open file of one-byte records, closed when it goes out of scope.
class ByteFile {
public:
    virtual ~ByteFile() = default;
    virtual long size() = 0;
    virtual bool atEnd() = 0;
    virtual uint8_t read() = 0;
    virtual void close() = 0;
};

// What opening a file found: the open file and its attributes, or why there is none.
struct OpenedFile {
    std::unique_ptr<ByteFile> file;
    // Of the open file itself, so that nothing put in its place later can change them. When
    // it could not be opened, of what bears the name, as far as that can be told.
    unsigned attributes = 0;
    // Without a file, the error number of the open: ENOENT when nothing bears the name,
    // EISDIR when a directory does.
    int error = 0;
};

class FileServices {
public:
    virtual ~FileServices() = default;

    // The variable's value, empty when it is not set.
    virtual std::string environmentValue(const std::string& name) = 0;
    // The running program's own file, free of links: an absolute path, or a bare name for
    // a program among the working directory's files (as the browser's is, beside its page);
    // empty when that cannot be told.
    virtual std::string programPath() = 0;
    // Whether the path names a file, anything but a directory.
    virtual bool isFile(const std::string& path) = 0;
    // The names in the directory (empty: the working directory), in no particular order.
    virtual std::vector<std::string> namesIn(const std::string& directory) = 0;

    // An existing file, for reading and writing or for reading only. Opening never waits,
    // whatever the name turns out to be (a FIFO, a device), and never makes a terminal the
    // program's own.
    virtual OpenedFile openExisting(const std::string& path) = 0;
    virtual OpenedFile openForReading(const std::string& path) = 0;

    // Makes `bytes` the content of `path`, replacing whatever file is there: the path names
    // either the old file or the new one, never a half-written one. Where the directory
    // takes no new file, a file that may be written is rewritten where it is, and given its
    // old content back when that fails.
    virtual void replaceFile(const std::string& path, std::span<const uint8_t> bytes) = 0;
    // Removes what a replaceFile or createFile of `path` left beside it when a crash or a kill
    // cut it short; a write still under way in another run keeps what it holds.
    virtual void removeLeftovers(const std::string& path) = 0;
    // Creates `path` with `bytes` as its content; false, and nothing written, when something
    // of that name exists already.
    virtual bool createFile(const std::string& path, std::span<const uint8_t> bytes) = 0;
};

}  // namespace tasto
