#pragma once
// The file and environment services in their POSIX forms: PATH splits on ':' and joins
// with '/'; the attributes come from the open file's fstat.

#include "dos/files.h"

namespace tasto {

class PosixFiles final : public FileServices {
public:
    // `startedAs` is the name the program was started by (argv[0]); empty when the program's
    // own file does not matter.
    explicit PosixFiles(const std::string& startedAs = {});
    // The services of the program running now, whose file is the one the kernel records
    // where it does (Linux), else the one `startedAs`, the name it was started by, gives.
    static PosixFiles ofRunningProgram(const std::string& startedAs);

    std::string environmentValue(const std::string& name) override;
    std::string programPath() override;
    bool isFile(const std::string& path) override;
    std::vector<std::string> namesIn(const std::string& directory) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;
    void replaceFile(const std::string& path, std::span<const uint8_t> bytes) override;
    void removeLeftovers(const std::string& path) override;
    bool createFile(const std::string& path, std::span<const uint8_t> bytes) override;

private:
    std::string programPath_;
};

}  // namespace tasto
