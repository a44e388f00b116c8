#include "journal/journal_reading.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "i18n/messages.h"
#include "journal/journal_database.h"

namespace tasto {

namespace {

// Whether the path names a file, and that it is a regular one: SQLite handed a FIFO or a
// device would wait on it.
bool journalFileExists(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return false;
        throwSystemError(JournalFault::cannotOpen, tr("cannot look at it"), errno);
    }
    if (!S_ISREG(status.st_mode))
        throw JournalError{JournalFault::cannotOpen, std::string(tr("it is not a regular file"))};
    return true;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether SQLite may make its write-ahead log and index beside the journal, and take them
// away again.
bool mayWriteBeside(const std::string& path) {
    return ::access(directoryOf(path).c_str(), W_OK) == 0 && ::access(path.c_str(), W_OK) == 0;
}

// The size of the journal's write-ahead log; 0 where there is none.
off_t writeAheadLogSize(const std::string& path) {
    struct stat status {};
    if (::stat((path + "-wal").c_str(), &status) != 0) {
        if (errno == ENOENT) return 0;
        throwSystemError(JournalFault::cannotOpen, tr("cannot look at its write-ahead log"), errno);
    }
    return status.st_size;
}

// The journal and its write-ahead log copied into a directory of the reader's own under
// the system's temporary directory, where SQLite may apply the log.
JournalCopy copyWithLog(const std::string& path) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tasto-journal-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throwSystemError(JournalFault::cannotOpen, tr("cannot make a copy to read"), errno);
    JournalCopy copy{std::filesystem::path(pattern)};
    std::string copied = copy.journal();
    std::error_code error;
    // The log after the journal: a log is read only up to the last whole transaction in it.
    std::filesystem::copy_file(path, copied, error);
    if (!error) std::filesystem::copy_file(path + "-wal", copied + "-wal", error);
    if (error)
        throwSystemError(JournalFault::cannotOpen, tr("cannot make a copy to read"), error.value());
    return copy;
}

// A read that must fail where the journal is, but can be made from a copy or unchanged:
// SQLite could not make or use its files beside it.
bool failedBeside(const JournalError& error) {
    return error.fault == JournalFault::cannotOpen || error.fault == JournalFault::diskFull ||
           error.fault == JournalFault::failed;
}

ReadableJournal opened(Database database, const JournalSchema& schema, JournalCopy copy = {},
                       std::string readFromCopy = {}) {
    JournalLook look = lookAtJournal(database, schema);
    return {std::move(copy), std::move(database), look.shape == JournalShape::empty,
            std::move(readFromCopy)};
}

ReadableJournal openLeavingNothingBeside(const std::string& path, const JournalSchema& schema,
                                         std::chrono::milliseconds busyTimeout) {
    if (writeAheadLogSize(path) == 0)
        return opened(Database::open(path, Database::Access::unchanging, busyTimeout), schema);
    JournalCopy copy = copyWithLog(path);
    Database database = Database::open(copy.journal(), Database::Access::readWrite, busyTimeout);
    return opened(std::move(database), schema, std::move(copy),
                  std::string(trLater("its write-ahead log cannot be read where it is, so a "
                                      "copy of the two is read")));
}

}  // namespace

JournalCopy::~JournalCopy() {
    if (directory_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::optional<ReadableJournal> openJournalForReading(const std::string& path,
                                                     const JournalSchema& schema,
                                                     std::chrono::milliseconds busyTimeout) {
    if (!journalFileExists(path)) return std::nullopt;
    if (mayWriteBeside(path)) {
        try {
            return opened(Database::open(path, Database::Access::readWrite, busyTimeout), schema);
        } catch (const JournalError& error) {
            // A full disk lets SQLite make no index beside the journal.
            if (!failedBeside(error)) throw;
        }
    }
    return openLeavingNothingBeside(path, schema, busyTimeout);
}

}  // namespace tasto
