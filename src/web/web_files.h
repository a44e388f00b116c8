#pragma once
// The file services of the browser edition. The working directory is the page's: files
// kept in the browser's storage (the password file, the user's own texts), each name
// without a directory. Every other path names a file of the site beside the page, such as
// texts/ta001.txt; those can be read, never written. The environment is empty.

#include "dos/files.h"

namespace tasto {

class WebFiles final : public FileServices {
public:
    std::string environmentValue(const std::string& name) override;
    // The program is a file of the site beside the page, as its prepared texts are.
    std::string programPath() override { return "tasto.js"; }
    bool isFile(const std::string& path) override;
    std::vector<std::string> namesIn(const std::string& directory) override;
    OpenedFile openExisting(const std::string& path) override;
    OpenedFile openForReading(const std::string& path) override;
    void replaceFile(const std::string& path, std::span<const uint8_t> bytes) override;
    // A file is stored as one record, written whole or not at all: nothing is left beside it.
    void removeLeftovers(const std::string&) override {}
    bool createFile(const std::string& path, std::span<const uint8_t> bytes) override;
};

}  // namespace tasto
