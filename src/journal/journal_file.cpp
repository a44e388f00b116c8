#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include "i18n/messages.h"
#include "journal/journal_database.h"

namespace tasto {

namespace {

// Every missing directory above the file, each made for the owner alone.
void makeParentDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string directory = path.substr(0, slash);
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
            throwSystemError(JournalFault::cannotOpen, fill(tr("cannot make {1}"), {directory}),
                             errno);
    }
}

// What is at the journal's path, found without SQLite, which would make a write-ahead
// log's index beside a file merely to look at it.
struct FileFacts {
    bool exists = false;
    // Regular, the user's own, for the owner alone (0600), of one name and reached without
    // a link: what createJournalFile makes.
    bool madeHere = false;
    // The database header: its first 100 bytes, or as many as the file holds.
    std::array<uint8_t, 100> header{};
    std::size_t headerSize = 0;

    uint32_t headerNumber(std::size_t offset) const {
        return uint32_t{header[offset]} << 24 | uint32_t{header[offset + 1]} << 16 |
               uint32_t{header[offset + 2]} << 8 | header[offset + 3];
    }
};

// A FIFO or a device would make SQLite wait on it or write into it; a link may lead to
// another user's file, which is not this program's to change.
FileFacts lookAtFile(const std::string& path) {
    FileFacts facts;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) return facts;
        throwSystemError(JournalFault::cannotOpen, tr("cannot look at it"), errno);
    }
    struct stat file = link;
    bool viaLink = S_ISLNK(link.st_mode);
    if (viaLink && ::stat(path.c_str(), &file) != 0) {
        if (errno == ENOENT)
            throw JournalError{JournalFault::cannotOpen,
                               std::string(tr("it is a link to a file that is not there"))};
        throwSystemError(JournalFault::cannotOpen, tr("cannot look at it"), errno);
    }
    if (!S_ISREG(file.st_mode))
        throw JournalError{JournalFault::cannotOpen, std::string(tr("it is not a regular file"))};
    if (viaLink && file.st_uid != ::geteuid())
        throw JournalError{JournalFault::notOurs,
                           std::string(tr("it is a link to another user's file"))};
    facts.exists = true;
    facts.madeHere = !viaLink && file.st_uid == ::geteuid() && (file.st_mode & 07777) == 0600 &&
                     file.st_nlink == 1;
    // Without waiting, should a FIFO have taken the file's place since.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) throwSystemError(JournalFault::cannotOpen, tr("cannot read it"), errno);
    while (facts.headerSize < facts.header.size()) {
        ssize_t got = ::read(descriptor, facts.header.data() + facts.headerSize,
                             facts.header.size() - facts.headerSize);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        facts.headerSize += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    return facts;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Refuses by its header, before SQLite opens it, a file that is not a journal of this
// program's that it may write: SQLite would leave the index of a write-ahead log beside
// it, or fold another program's log into it. A journal is taken only where this program
// made its file; a file made here whose header is not whole yet may be a journal another
// window is making at this moment, which SQLite's locks tell.
void checkBeforeOpening(const FileFacts& facts, const std::string& path,
                        const JournalSchema& schema) {
    static constexpr char magic[16] = "SQLite format 3";
    bool whole = facts.headerSize == facts.header.size() &&
                 std::memcmp(facts.header.data(), magic, sizeof magic) == 0;
    if (!whole) {
        if (facts.madeHere) return;
        if (facts.headerSize == 0)
            throw JournalError{JournalFault::notOurs,
                               std::string(tr("an empty file TASTO did not make"))};
        throw JournalError{JournalFault::notADatabase, std::string(tr("no SQLite header"))};
    }
    constexpr std::size_t schemaCookie = 40, userVersion = 60, applicationId = 68;
    if (facts.headerNumber(applicationId) == 0 && facts.headerNumber(schemaCookie) == 0) {
        if (facts.madeHere) return;
        throw JournalError{JournalFault::notOurs,
                           std::string(tr("an empty database TASTO did not make"))};
    }
    if (facts.headerNumber(applicationId) != journalApplicationId)
        throw JournalError{JournalFault::notAJournal,
                           std::string(tr("a database of another program"))};
    if (facts.headerNumber(userVersion) > schema.version)
        refuseNewerJournal(facts.headerNumber(userVersion), schema);
    // The write-ahead log and its index are made beside it.
    if (::access(path.c_str(), W_OK) != 0 || ::access(directoryOf(path).c_str(), W_OK) != 0)
        throwSystemError(JournalFault::cannotOpen, tr("it may not be written"), errno);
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
        throwSystemError(JournalFault::cannotOpen, tr("cannot create it"), errno);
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

}  // namespace

Database openJournalForWriting(const JournalLocation& location, const JournalSchema& schema,
                               std::chrono::milliseconds busyTimeout, bool checkedBefore) {
    FileFacts facts = lookAtFile(location.path);
    if (!facts.exists) {
        createJournalFile(location);
        facts = lookAtFile(location.path);
    }
    checkBeforeOpening(facts, location.path, schema);
    Database journal = Database::open(location.path, Database::Access::readWrite, busyTimeout);
    // Everything is looked at before anything is written: closing the connection after a
    // refusal takes away the log it made.
    JournalLook look = lookAtJournal(journal, schema);
    if (look.shape != JournalShape::empty && !checkedBefore) checkJournalIntact(journal);
    if (look.shape == JournalShape::current) checkJournalTables(journal, schema);
    // Before the switch to the write-ahead log, so that a migration that fails leaves an
    // older journal exactly as it was.
    if (look.shape != JournalShape::current) bringJournalUpToDate(journal, schema);
    useWriteAheadLog(journal, busyTimeout);
    // A commit is safe from a crash of the program; the last ones may be lost when the
    // machine loses power.
    journal.execute("PRAGMA synchronous = NORMAL");
    return journal;
}

}  // namespace tasto
