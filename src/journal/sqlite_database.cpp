#include "journal/sqlite_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "i18n/messages.h"

namespace tasto {

JournalFault faultOf(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return JournalFault::locked;
        case SQLITE_NOTADB:
            return JournalFault::notADatabase;
        case SQLITE_CORRUPT:
            return JournalFault::damaged;
        case SQLITE_FULL:
            return JournalFault::diskFull;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return JournalFault::cannotOpen;
        default:
            return JournalFault::failed;
    }
}

std::string sqliteSays(std::string_view words) {
    return fill(tr("SQLite says: {1}"), {words});
}

std::string systemSays(int error) {
    return fill(tr("the system says: {1}"), {std::strerror(error)});
}

JournalError outOfMemory() {
    return {JournalFault::failed, std::string(tr("out of memory"))};
}

void throwSystemError(JournalFault fault, std::string_view what, int error) {
    throw JournalError{fault, std::string(what) + "; " + systemSays(error)};
}

void throwSqliteError(sqlite3* database, int resultCode) {
    std::string_view words = database ? sqlite3_errmsg(database) : sqlite3_errstr(resultCode);
    // SQLite's "unable to open database file" does not say why; the system does.
    int systemError = database ? sqlite3_system_errno(database) : 0;
    if (faultOf(resultCode) == JournalFault::cannotOpen && systemError != 0)
        throw JournalError{faultOf(resultCode), fill(tr("SQLite says: {1}; the system says: {2}"),
                                                     {words, std::strerror(systemError)})};
    throw JournalError{faultOf(resultCode), sqliteSays(words)};
}

Statement::Statement(sqlite3* database, std::string_view sql) : database_(database) {
    int result = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement_,
                                    nullptr);
    if (result != SQLITE_OK) throwSqliteError(database, result);
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept
    : database_(other.database_), statement_(std::exchange(other.statement_, nullptr)) {}

void Statement::bind(int index, int64_t value) {
    int result = sqlite3_bind_int64(statement_, index, value);
    if (result != SQLITE_OK) throwSqliteError(database_, result);
}

void Statement::bind(int index, std::string_view text) {
    int result = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
    if (result != SQLITE_OK) throwSqliteError(database_, result);
}

void Statement::bind(int index, std::nullopt_t) {
    int result = sqlite3_bind_null(statement_, index);
    if (result != SQLITE_OK) throwSqliteError(database_, result);
}

void Statement::bindBlob(int index, std::span<const uint8_t> bytes) {
    // A zero-length blob is still a blob, not NULL: SQLite needs a pointer for that.
    static const uint8_t none = 0;
    int result = sqlite3_bind_blob64(statement_, index, bytes.empty() ? &none : bytes.data(),
                                     bytes.size(), SQLITE_TRANSIENT);
    if (result != SQLITE_OK) throwSqliteError(database_, result);
}

bool Statement::step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // The statement is ready again, and a transaction it began is rolled back.
    sqlite3_reset(statement_);
    throwSqliteError(database_, result);
}

void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool Statement::isInteger(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string_view Statement::text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::span<const uint8_t> Statement::blob(int column) const {
    const void* bytes = sqlite3_column_blob(statement_, column);
    if (!bytes) return {};
    return {static_cast<const uint8_t*>(bytes),
            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

namespace {

// A file: URI of the path with SQLite's immutable parameter; the characters a URI gives a
// meaning of its own are written as %XX.
std::string unchangingUri(const std::string& path) {
    std::string absolute = std::filesystem::absolute(path).string();
    std::string uri = "file://";
    for (char c : absolute) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

Database Database::open(const std::string& path, Access access,
                        std::chrono::milliseconds busyTimeout) {
    sqlite3* handle = nullptr;
    int flags = (access == Access::readWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    if (access == Access::unchanging) {
        flags |= SQLITE_OPEN_URI;
        name = unchangingUri(path);
    }
    int result = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    Database database(handle);
    if (result != SQLITE_OK) throwSqliteError(handle, result);
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, static_cast<int>(busyTimeout.count()));
    // A journal is read through once, by the check at the first open of a run or by a
    // report, and written a row at a time: a page cache of 128 kB serves both as well as
    // SQLite's 2 MB, which the check of a large journal would otherwise fill for the rest
    // of the practice.
    database.execute("PRAGMA cache_size = -128");
    return database;
}

void Database::setBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(handle_, static_cast<int>(timeout.count()));
}

Database Database::inMemory(std::span<const uint8_t> image) {
    sqlite3* handle = nullptr;
    int result =
        sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(handle);
    if (result != SQLITE_OK) throwSqliteError(handle, result);
    sqlite3_extended_result_codes(handle, 1);
    if (image.empty()) return database;
    // SQLite takes the copy over and grows it as the database grows.
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!bytes) throwSqliteError(handle, SQLITE_NOMEM);
    std::memcpy(bytes, image.data(), image.size());
    // A file written with the write-ahead log says so in its header; a database in memory
    // keeps its rollback journal in memory instead, and the content is the same.
    constexpr std::size_t writeVersion = 18, readVersion = 19;
    if (image.size() > readVersion && bytes[writeVersion] == 2 && bytes[readVersion] == 2)
        bytes[writeVersion] = bytes[readVersion] = 1;
    result = sqlite3_deserialize(handle, "main", bytes, static_cast<sqlite3_int64>(image.size()),
                                 static_cast<sqlite3_int64>(image.size()),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (result != SQLITE_OK) throwSqliteError(handle, result);
    return database;
}

Database::~Database() {
    sqlite3_close_v2(handle_);
}

Database::Database(Database&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void Database::execute(std::string_view sql) {
    std::string statements(sql);
    int result = sqlite3_exec(handle_, statements.c_str(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) throwSqliteError(handle_, result);
}

int64_t Database::queryInteger(std::string_view sql) {
    Statement query = prepare(sql);
    if (!query.step())
        throw JournalError{JournalFault::failed, fill(tr("SQLite gave no row for {1}"), {sql})};
    return query.integer(0);
}

std::vector<uint8_t> Database::image() {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(handle_, "main", &size, 0);
    if (!bytes) {
        if (size == 0) return {};
        throwSqliteError(handle_, SQLITE_NOMEM);
    }
    std::vector<uint8_t> copy(bytes, bytes + size);
    sqlite3_free(bytes);
    return copy;
}

WriteTransaction::WriteTransaction(Database& database) : database_(database) {
    database_.execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (!open_) return;
    // SQLite may have rolled back already, after a full disk for one.
    try {
        database_.execute("ROLLBACK");
    } catch (const JournalError&) {
    }
}

void WriteTransaction::commit() {
    database_.execute("COMMIT");
    open_ = false;
}

}  // namespace tasto
