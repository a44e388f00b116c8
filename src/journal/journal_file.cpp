#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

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

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class Shape { empty, older, current };

struct Classified {
    Shape shape;
    int64_t version;
};

// Reads the header and the list of tables only. Throws for a file this program must
// leave alone.
Classified classify(Database& database, const JournalSchema& schema) {
    // One statement, so one read transaction: a look in three would see another window's
    // new journal half made.
    Statement header = database.prepare(
        "SELECT (SELECT application_id FROM pragma_application_id), "
        "(SELECT user_version FROM pragma_user_version), "
        "(SELECT count(*) FROM sqlite_schema), "
        "(SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'exercises')");
    if (!header.step()) throw JournalError{JournalFault::damaged, "no header"};
    int64_t application = header.integer(0);
    int64_t version = header.integer(1);
    int64_t objects = header.integer(2);
    bool tablesThere = header.integer(3) == 1;
    if (application == 0 && version == 0 && objects == 0) return {Shape::empty, 0};
    if (application != journalApplicationId)
        throw JournalError{JournalFault::notAJournal, "a database of another program"};
    if (version > schema.version)
        throw JournalError{JournalFault::newerSchema, "journal version " + std::to_string(version) +
                                                          ", this program knows " +
                                                          std::to_string(schema.version)};
    if (version < 1 || !tablesThere)
        throw JournalError{JournalFault::damaged, "its tables are missing"};
    return {version < schema.version ? Shape::older : Shape::current, version};
}

// Creates or migrates under the write lock, looking again first: another window may have
// done it since the first look.
void bringUpToDate(Database& journal, const JournalSchema& schema) {
    WriteTransaction transaction(journal);
    Classified now = classify(journal, schema);
    if (now.shape == Shape::empty) createJournalTables(journal, schema);
    if (now.shape == Shape::older) migrateJournal(journal, schema, now.version);
    transaction.commit();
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

// SQLite finds damage in the pages a write reads, but a damaged list of free pages could
// hand it a page in use; so the whole file is checked once before the first write of a
// run. It reads every page: some milliseconds for a year of practice.
void checkIntact(Database& journal) {
    Statement check = journal.prepare("PRAGMA quick_check(1)");
    if (!check.step() || check.text(0) == "ok") return;
    // The finding, without the name of the schema and on one line.
    std::string found(check.text(0));
    constexpr std::string_view schemaName = "*** in database main ***";
    if (found.rfind(schemaName, 0) == 0) found.erase(0, schemaName.size());
    std::replace(found.begin(), found.end(), '\n', ' ');
    found.erase(0, found.find_first_not_of(' '));
    throw JournalError{JournalFault::damaged, found};
}

enum class Purpose { writing, reading };

// The look is taken on a read-only connection, which never writes to the file, not even
// to fold a write-ahead log of another program into it when it closes.
Classified firstLook(const std::string& path, const JournalSchema& schema,
                     std::chrono::milliseconds busyTimeout, Purpose purpose) {
    Database look = Database::open(path, Database::Access::readOnly, busyTimeout);
    Classified classified = classify(look, schema);
    if (purpose == Purpose::writing && classified.shape != Shape::empty) checkIntact(look);
    return classified;
}

Database openUpToDate(const std::string& path, const JournalSchema& schema,
                      std::chrono::milliseconds busyTimeout, Shape shape) {
    Database journal = Database::open(path, Database::Access::readWrite, busyTimeout);
    // Before the switch to the write-ahead log, so that a migration that fails leaves an
    // older journal exactly as it was.
    if (shape != Shape::current) bringUpToDate(journal, schema);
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
    Classified look = firstLook(location.path, schema, busyTimeout, Purpose::writing);
    return openUpToDate(location.path, schema, busyTimeout, look.shape);
}

std::optional<ReadableJournal> openJournalForReading(const std::string& path,
                                                     const JournalSchema& schema,
                                                     std::chrono::milliseconds busyTimeout) {
    if (!journalFileExists(path)) return std::nullopt;
    Classified look = firstLook(path, schema, busyTimeout, Purpose::reading);
    if (look.shape == Shape::older)
        return ReadableJournal{openUpToDate(path, schema, busyTimeout, look.shape), false};
    // Read and write where the directory allows it, only so that the connection, the last
    // to close, takes the write-ahead log and its index away with it; it writes nothing.
    // In a directory it may not write to, SQLite reads a journal only on a read-only one.
    Database::Access access =
        ::access(directoryOf(path).c_str(), W_OK) == 0 && ::access(path.c_str(), W_OK) == 0
            ? Database::Access::readWrite
            : Database::Access::readOnly;
    return ReadableJournal{Database::open(path, access, busyTimeout), look.shape == Shape::empty};
}

}  // namespace tasto
