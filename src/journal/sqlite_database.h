#pragma once
// A thin, owning face over the SQLite C library: a connection and its prepared
// statements, every failure thrown as a JournalError that says what the user is told.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

#include "dos/exception.h"

namespace tasto {

// What went wrong with a journal file, in the terms the user is told.
enum class JournalFault {
    cannotOpen,    // missing directory, no permission, not a file
    locked,        // another program held the lock past the busy timeout
    notADatabase,  // not a SQLite file at all
    damaged,       // SQLite found the file corrupt, or a stored value is malformed
    newerSchema,   // written by a later version of this program
    notAJournal,   // a SQLite database of some other program
    notOurs,       // a file this program did not make, or another user's
    diskFull,
    failed,  // anything else SQLite reports
};

struct JournalError : Exception {
    JournalError(JournalFault kind, std::string words) : fault(kind), detail(std::move(words)) {}
    const char* what() const noexcept override { return detail.c_str(); }

    JournalFault fault;
    // What went wrong, for the end of the message in the language in use: the program's
    // own words through the catalogue, a library's in its own words, framed as its
    // (sqliteSays, systemSays).
    std::string detail;
};

// The words of SQLite, and those of the system for an error number, which stay as the
// library gives them: the frame says whose they are, in the language in use.
std::string sqliteSays(std::string_view words);
std::string systemSays(int error);

// What a write that ran out of memory failed with.
JournalError outOfMemory();

// Throws the fault with what could not be done, in the catalogue's words, and the system's
// words for why.
[[noreturn]] void throwSystemError(JournalFault fault, std::string_view what, int error);

// The fault an SQLite result code stands for.
JournalFault faultOf(int resultCode);

class Statement {
public:
    Statement(sqlite3* database, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;

    // Parameters count from 1, as in SQLite.
    void bind(int index, int64_t value);
    void bind(int index, std::string_view text);
    void bind(int index, std::nullopt_t);
    void bindBlob(int index, std::span<const uint8_t> bytes);

    // True while a row is there to read; false when the statement is done.
    bool step();
    // Ready to run again with new parameters.
    void reset();

    bool isNull(int column) const;
    // Stored as an integer, not as text or a real that would read as one.
    bool isInteger(int column) const;
    int64_t integer(int column) const;
    std::string_view text(int column) const;
    std::span<const uint8_t> blob(int column) const;

private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

class Database {
public:
    // Unchanging: read only, with no lock taken and no file made beside it, for a file that
    // nothing changes while it is open. SQLite then reads no write-ahead log.
    enum class Access { readOnly, readWrite, unchanging };

    // An existing file; SQLite is never asked to create one, so that whoever creates the
    // journal chooses its permissions. Read and write is read only for a file the system
    // lets no one write.
    static Database open(const std::string& path, Access access,
                         std::chrono::milliseconds busyTimeout);
    // A database in memory that starts as a copy of `image`, the bytes of a database file
    // (none for a new, empty one); nothing done to it leaves memory but through image().
    static Database inMemory(std::span<const uint8_t> image);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;

    // How long a statement waits for another connection's lock before it fails as locked.
    void setBusyTimeout(std::chrono::milliseconds timeout);
    // Runs statements that return nothing worth reading.
    void execute(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(handle_, sql); }
    // The first column of the first row of a query, as an integer.
    int64_t queryInteger(std::string_view sql);
    // The bytes a file of the database holds, as of the last commit.
    std::vector<uint8_t> image();
    // For the journal's own SQL functions.
    sqlite3* handle() { return handle_; }

private:
    explicit Database(sqlite3* handle) : handle_(handle) {}
    sqlite3* handle_ = nullptr;
};

// A write transaction, taken at once (BEGIN IMMEDIATE) so that it waits its turn at the
// start rather than failing midway; rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(Database& database);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Database& database_;
    bool open_ = true;
};

// Throws the error of a failed SQLite call on `database`.
[[noreturn]] void throwSqliteError(sqlite3* database, int resultCode);

}  // namespace tasto
