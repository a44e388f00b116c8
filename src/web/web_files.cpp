#include "web/web_files.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "dos/program_end.h"

namespace tasto {

namespace {

// clang-format off
EM_JS(bool, webFileExists, (const char* path), {
    return Module.page.files.exists(UTF8ToString(path));
});
// The size of the file, read and held for webTakeOpenedFile; -1 when there is none.
EM_ASYNC_JS(double, webOpenFile, (const char* path), {
    const bytes = await Module.page.files.read(UTF8ToString(path));
    Module.openedFile = bytes;
    return bytes ? bytes.length : -1;
});
EM_JS(void, webTakeOpenedFile, (uint8_t* into), {
    HEAPU8.set(Module.openedFile, into);
    Module.openedFile = null;
});
// The names of the files in the directory, "" or one ending in a slash, separated by slashes,
// which no name holds; held for webTakeNames. Returns their length in bytes.
EM_JS(int, webListNames, (const char* directory), {
    const names = Module.page.files.names(UTF8ToString(directory));
    Module.heldNames = new TextEncoder().encode(names.join('/'));
    return Module.heldNames.length;
});
EM_JS(void, webTakeNames, (char* into), {
    HEAPU8.set(Module.heldNames, into);
    Module.heldNames = null;
});
// Whether the file is stored; the storage has it, or has its former content, when this returns.
EM_ASYNC_JS(bool, webWriteFile, (const char* name, const uint8_t* bytes, int count), {
    return await Module.page.files.write(UTF8ToString(name), HEAPU8.slice(bytes, bytes + count));
});
// clang-format on

bool inWorkingDirectory(const std::string& path) {
    return !path.empty() && path.find('/') == std::string::npos;
}

// The whole file, read when it is opened: the files here are small, and reading is the only
// thing the program does with them.
class HeldFile final : public ByteFile {
public:
    explicit HeldFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    long size() override { return static_cast<long>(bytes_.size()); }
    bool atEnd() override { return next_ >= bytes_.size(); }
    uint8_t read() override {
        if (atEnd()) failWithError(EIO, "cannot read past the end of a file");
        return bytes_[next_++];
    }
    void close() override {}

private:
    std::vector<uint8_t> bytes_;
    std::size_t next_ = 0;
};

}  // namespace

std::string WebFiles::environmentValue(const std::string&) {
    return "";
}

bool WebFiles::isFile(const std::string& path) {
    return webFileExists(path.c_str());
}

std::vector<std::string> WebFiles::namesIn(const std::string& directory) {
    std::string listed(static_cast<std::size_t>(webListNames(directory.c_str())), '\0');
    webTakeNames(listed.data());
    std::vector<std::string> names;
    for (std::size_t start = 0; start < listed.size();) {
        std::size_t slash = std::min(listed.find('/', start), listed.size());
        names.push_back(listed.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

OpenedFile WebFiles::openExisting(const std::string& path) {
    if (!inWorkingDirectory(path)) return {nullptr, 0, EROFS};
    return openForReading(path);
}

OpenedFile WebFiles::openForReading(const std::string& path) {
    double size = webOpenFile(path.c_str());
    if (size < 0) return {nullptr, 0, ENOENT};
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    webTakeOpenedFile(bytes.data());
    std::size_t slash = path.find_last_of('/');
    bool hidden = path[slash == std::string::npos ? 0 : slash + 1] == '.';
    return {std::make_unique<HeldFile>(std::move(bytes)), hidden ? attribute::hidden : 0u, 0};
}

void WebFiles::replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    if (!inWorkingDirectory(path)) failWithError(EROFS, "cannot write " + path);
    if (!webWriteFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size())))
        failWithError(EIO, "cannot store " + path + " in the browser");
}

bool WebFiles::createFile(const std::string& path, std::span<const uint8_t> bytes) {
    if (inWorkingDirectory(path) && webFileExists(path.c_str())) return false;
    replaceFile(path, bytes);
    return true;
}

}  // namespace tasto
