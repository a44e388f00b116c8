#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "journal/journal_database.h"

namespace tasto {

namespace {

[[noreturn]] void throwSystemError(JournalFault fault, const std::string& what, int error) {
    throw JournalError{fault, what + ": " + std::strerror(error)};
}

// Every missing directory above the file, each made for the owner alone.
void makeParentDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string directory = path.substr(0, slash);
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
            throwSystemError(JournalFault::cannotOpen, "cannot make " + directory, errno);
    }
}

// Whether the path names a file, and that it is a regular one: SQLite handed a FIFO or a
// device would wait on it or write into it.
bool journalFileExists(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return false;
        throwSystemError(JournalFault::cannotOpen, "cannot look at it", errno);
    }
    if (!S_ISREG(status.st_mode))
        throw JournalError{JournalFault::cannotOpen, "it is not a regular file"};
    return true;
}

// SQLite would make a missing file with the umask's permissions; the journal is the
// user's own business, so it is made readable by the owner alone. Another program making
// it at the same moment is as good.
void createJournalFile(const JournalLocation& location) {
    if (location.makeDirectories) makeParentDirectories(location.path);
    int descriptor =
        ::open(location.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST) return;
        throwSystemError(JournalFault::cannotOpen, "cannot create it", errno);
    }
    ::close(descriptor);
}

std::string journalMode(Database& journal) {
    Statement mode = journal.prepare("PRAGMA journal_mode");
    return mode.step() ? std::string(mode.text(0)) : std::string();
}

// Two windows write at once: readers never wait for the writer, and a writer waits its
// turn for up to the busy timeout. Switching a file to the write-ahead log needs it to
// itself, and SQLite does not wait for that: a window that meets another one making the
// same new journal tries again until the busy timeout has passed.
void useWriteAheadLog(Database& journal, std::chrono::milliseconds busyTimeout) {
    auto giveUp = std::chrono::steady_clock::now() + busyTimeout;
    for (;;) {
        try {
            if (journalMode(journal) == "wal") return;
            journal.execute("PRAGMA journal_mode = WAL");
            return;
        } catch (const JournalError& error) {
            if (error.fault != JournalFault::locked || std::chrono::steady_clock::now() > giveUp)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The look is taken on a read-only connection, which never writes to the file, not even
// to fold a write-ahead log of another program into it when it closes.
JournalLook firstLook(const std::string& path, const JournalSchema& schema,
                      std::chrono::milliseconds busyTimeout) {
    Database look = Database::open(path, Database::Access::readOnly, busyTimeout);
    JournalLook found = lookAtJournal(look, schema);
    if (found.shape != JournalShape::empty) checkJournalIntact(look);
    return found;
}

Database openUpToDate(const std::string& path, const JournalSchema& schema,
                      std::chrono::milliseconds busyTimeout, JournalShape shape) {
    Database journal = Database::open(path, Database::Access::readWrite, busyTimeout);
    // Before the switch to the write-ahead log, so that a migration that fails leaves an
    // older journal exactly as it was.
    if (shape != JournalShape::current) bringJournalUpToDate(journal, schema);
    useWriteAheadLog(journal, busyTimeout);
    // A commit is safe from a crash of the program; the last ones may be lost when the
    // machine loses power.
    journal.execute("PRAGMA synchronous = NORMAL");
    return journal;
}

}  // namespace

Database openJournalForWriting(const JournalLocation& location, const JournalSchema& schema,
                               std::chrono::milliseconds busyTimeout) {
    if (!journalFileExists(location.path)) createJournalFile(location);
    JournalLook look = firstLook(location.path, schema, busyTimeout);
    return openUpToDate(location.path, schema, busyTimeout, look.shape);
}

}  // namespace tasto
