#pragma once
// The DOS file and environment services in their POSIX forms: PATH splits on ':' and
// joins with '/'; READ ONLY is a file without any write permission bit, HIDDEN a name that
// starts with '.', SYSTEM anything that is not a regular file (a device, FIFO or socket),
// so that no file named by the user can hang a reader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tasto {

// The variable's value, empty when it is not set.
std::string environmentValue(const std::string& name);

// `name` itself when the working directory holds such a file, else the first directory of
// `directories` (separated by ':') that holds it, joined to the name with '/'; empty when
// there is none. A directory never matches.
std::string searchPath(const std::string& name, std::string_view directories);

namespace attribute {
inline constexpr unsigned readOnly = 1;
inline constexpr unsigned hidden = 2;
inline constexpr unsigned system = 4;
}  // namespace attribute

unsigned fileAttributes(const std::string& path);

// A file of one-byte records, closed when it goes out of scope. A failing operation ends
// the program with the fatal error report.
class ByteFile {
public:
    // Opens an existing file for reading and writing; nullopt when that is not possible.
    static std::optional<ByteFile> openExisting(const std::string& path);
    // Opens an existing file for reading only; nullopt when that is not possible.
    static std::optional<ByteFile> openForReading(const std::string& path);

    ByteFile(ByteFile&& other) noexcept;
    ByteFile& operator=(ByteFile&& other) noexcept;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ~ByteFile();

    long size() const;
    bool atEnd();
    uint8_t read();
    void close();

private:
    ByteFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
    void fill();

    int descriptor_ = -1;
    std::string path_;
    std::vector<uint8_t> buffer_;
    std::size_t next_ = 0;
    bool endSeen_ = false;
};

}  // namespace tasto
