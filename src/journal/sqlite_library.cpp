// The machine's SQLite, loaded at the first call into it: when the first finished exercise
// is kept or `tasto stats` opens the journal, never at start, where the library and the
// maths library it needs would cost every start their loading and the menu a good part
// of its memory. Each entry point the journal calls is defined here under its own name
// and hands the call to the library's; the program is not linked against SQLite, so these
// are the only definitions it sees, and calling one that is missing here fails the link.
// Where the library cannot be loaded, the first call throws the journal's own error for a
// journal that cannot be opened: practice goes on, and the user is told at the end.

#include <dlfcn.h>
#include <sqlite3.h>

#include <string>

#include "i18n/messages.h"
#include "journal/sqlite_database.h"

namespace {

// The handle is never closed, so the pointers entry() finds stay valid for the life of the
// process. A failed load is kept too: the null stays, and dlopen is not tried again. RTLD_LOCAL
// keeps the library's names from serving libraries loaded later.
void* library() {
    static void* const handle = ::dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_LOCAL);
    return handle;
}

// The unnamed parameter is there for its type alone: Function is deduced from the declaration in
// sqlite3.h. dlsym searches the loaded library and what it depends on, not the program, so it
// finds SQLite's function and not the wrapper of the same name below.
template <typename Function>
Function entry(Function, const char* name) {
    void* found = library() != nullptr ? ::dlsym(library(), name) : nullptr;
    if (found == nullptr) {
        // dlerror gives a message once and then clears it. After a failed load the first call has
        // the loader's words; a later one, with dlopen not run again, normally finds none, and the
        // name stands in: "SQLite cannot be loaded: sqlite3_open_v2".
        const char* why = ::dlerror();
        throw tasto::JournalError{
            tasto::JournalFault::cannotOpen,
            tasto::fill(tasto::tr("SQLite cannot be loaded: {1}"), {why ? why : name})};
    }
    return reinterpret_cast<Function>(found);
}

}  // namespace

extern "C" {

// As in each wrapper here, the static finds its entry point at the first call and is reused after
// that. If entry() throws, the static stays unset, so the next call looks again. Database::open
// and Database::inMemory make this call first, so a library that does not load is reported before
// there is a Database to close.
int sqlite3_open_v2(const char* file, sqlite3** database, int flags, const char* vfs) {
    static const auto call = entry(&sqlite3_open_v2, "sqlite3_open_v2");
    return call(file, database, flags, vfs);
}

// A moved-from Database passes null, which SQLite ignores. With statements not yet finalized, the
// connection lives on until the last of them is.
int sqlite3_close_v2(sqlite3* database) {
    static const auto call = entry(&sqlite3_close_v2, "sqlite3_close_v2");
    return call(database);
}

// With extended codes on, the low byte still holds the primary code, which is why faultOf masks
// with 0xff: SQLITE_CANTOPEN_ISDIR is 526, and 526 & 0xff is 14, SQLITE_CANTOPEN.
int sqlite3_extended_result_codes(sqlite3* database, int on) {
    static const auto call = entry(&sqlite3_extended_result_codes, "sqlite3_extended_result_codes");
    return call(database, on);
}

int sqlite3_busy_timeout(sqlite3* database, int ms) {
    static const auto call = entry(&sqlite3_busy_timeout, "sqlite3_busy_timeout");
    return call(database, ms);
}

const char* sqlite3_errmsg(sqlite3* database) {
    static const auto call = entry(&sqlite3_errmsg, "sqlite3_errmsg");
    return call(database);
}

const char* sqlite3_errstr(int result) {
    static const auto call = entry(&sqlite3_errstr, "sqlite3_errstr");
    return call(result);
}

int sqlite3_system_errno(sqlite3* database) {
    static const auto call = entry(&sqlite3_system_errno, "sqlite3_system_errno");
    return call(database);
}

int sqlite3_exec(sqlite3* database, const char* sql, int (*callback)(void*, int, char**, char**),
                 void* argument, char** error) {
    static const auto call = entry(&sqlite3_exec, "sqlite3_exec");
    return call(database, sql, callback, argument, error);
}

// The length in bytes lets Statement pass a string_view that need not end in a zero. Only the
// first statement of the text is compiled; with a null tail, the caller does not learn of the
// rest.
int sqlite3_prepare_v2(sqlite3* database, const char* sql, int bytes, sqlite3_stmt** statement,
                       const char** tail) {
    static const auto call = entry(&sqlite3_prepare_v2, "sqlite3_prepare_v2");
    return call(database, sql, bytes, statement, tail);
}

int sqlite3_finalize(sqlite3_stmt* statement) {
    static const auto call = entry(&sqlite3_finalize, "sqlite3_finalize");
    return call(statement);
}

int sqlite3_step(sqlite3_stmt* statement) {
    static const auto call = entry(&sqlite3_step, "sqlite3_step");
    return call(statement);
}

// Returns the error of the last step once more, which Statement::step can ignore as it already has
// the code. Bindings survive a reset, so Statement::reset clears them separately.
int sqlite3_reset(sqlite3_stmt* statement) {
    static const auto call = entry(&sqlite3_reset, "sqlite3_reset");
    return call(statement);
}

int sqlite3_clear_bindings(sqlite3_stmt* statement) {
    static const auto call = entry(&sqlite3_clear_bindings, "sqlite3_clear_bindings");
    return call(statement);
}

int sqlite3_bind_int64(sqlite3_stmt* statement, int index, sqlite3_int64 value) {
    static const auto call = entry(&sqlite3_bind_int64, "sqlite3_bind_int64");
    return call(statement, index, value);
}

// SQLITE_TRANSIENT, which Statement passes as the destructor, is a marker telling SQLite to copy
// the bytes, not a function to call, so it must go through unchanged.
int sqlite3_bind_text64(sqlite3_stmt* statement, int index, const char* text, sqlite3_uint64 bytes,
                        void (*destructor)(void*), unsigned char encoding) {
    static const auto call = entry(&sqlite3_bind_text64, "sqlite3_bind_text64");
    return call(statement, index, text, bytes, destructor, encoding);
}

int sqlite3_bind_null(sqlite3_stmt* statement, int index) {
    static const auto call = entry(&sqlite3_bind_null, "sqlite3_bind_null");
    return call(statement, index);
}

int sqlite3_bind_blob64(sqlite3_stmt* statement, int index, const void* blob, sqlite3_uint64 bytes,
                        void (*destructor)(void*)) {
    static const auto call = entry(&sqlite3_bind_blob64, "sqlite3_bind_blob64");
    return call(statement, index, blob, bytes, destructor);
}

// To be asked before the value is read as another type: after a conversion SQLite leaves the
// answer undefined.
int sqlite3_column_type(sqlite3_stmt* statement, int column) {
    static const auto call = entry(&sqlite3_column_type, "sqlite3_column_type");
    return call(statement, column);
}

sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* statement, int column) {
    static const auto call = entry(&sqlite3_column_int64, "sqlite3_column_int64");
    return call(statement, column);
}

// The text belongs to the statement and lasts until the next step, reset, finalize or conversion
// of the column. Statement::text asks for it before sqlite3_column_bytes, so that the count is
// that of the UTF-8 form.
const unsigned char* sqlite3_column_text(sqlite3_stmt* statement, int column) {
    static const auto call = entry(&sqlite3_column_text, "sqlite3_column_text");
    return call(statement, column);
}

const void* sqlite3_column_blob(sqlite3_stmt* statement, int column) {
    static const auto call = entry(&sqlite3_column_blob, "sqlite3_column_blob");
    return call(statement, column);
}

int sqlite3_column_bytes(sqlite3_stmt* statement, int column) {
    static const auto call = entry(&sqlite3_column_bytes, "sqlite3_column_bytes");
    return call(statement, column);
}

// SQLite keeps the function pointers and data and uses them later, while statements run, so they
// must stay valid as long as the function is registered.
int sqlite3_create_function_v2(sqlite3* database, const char* name, int arguments, int flags,
                               void* data, void (*function)(sqlite3_context*, int, sqlite3_value**),
                               void (*step)(sqlite3_context*, int, sqlite3_value**),
                               void (*final)(sqlite3_context*), void (*destroy)(void*)) {
    static const auto call = entry(&sqlite3_create_function_v2, "sqlite3_create_function_v2");
    return call(database, name, arguments, flags, data, function, step, final, destroy);
}

int sqlite3_value_type(sqlite3_value* value) {
    static const auto call = entry(&sqlite3_value_type, "sqlite3_value_type");
    return call(value);
}

sqlite3_int64 sqlite3_value_int64(sqlite3_value* value) {
    static const auto call = entry(&sqlite3_value_int64, "sqlite3_value_int64");
    return call(value);
}

const unsigned char* sqlite3_value_text(sqlite3_value* value) {
    static const auto call = entry(&sqlite3_value_text, "sqlite3_value_text");
    return call(value);
}

const void* sqlite3_value_blob(sqlite3_value* value) {
    static const auto call = entry(&sqlite3_value_blob, "sqlite3_value_blob");
    return call(value);
}

int sqlite3_value_bytes(sqlite3_value* value) {
    static const auto call = entry(&sqlite3_value_bytes, "sqlite3_value_bytes");
    return call(value);
}

void sqlite3_result_text64(sqlite3_context* context, const char* text, sqlite3_uint64 bytes,
                           void (*destructor)(void*), unsigned char encoding) {
    static const auto call = entry(&sqlite3_result_text64, "sqlite3_result_text64");
    call(context, text, bytes, destructor, encoding);
}

// Database::inMemory must take its buffer from here, since SQLITE_DESERIALIZE_FREEONCLOSE has
// SQLite release it, and resize it, with its own allocator.
void* sqlite3_malloc64(sqlite3_uint64 bytes) {
    static const auto call = entry(&sqlite3_malloc64, "sqlite3_malloc64");
    return call(bytes);
}

void sqlite3_free(void* block) {
    static const auto call = entry(&sqlite3_free, "sqlite3_free");
    call(block);
}

// With flags 0 the result is a copy the caller owns, which Database::image releases with
// sqlite3_free.
unsigned char* sqlite3_serialize(sqlite3* database, const char* schema, sqlite3_int64* size,
                                 unsigned int flags) {
    static const auto call = entry(&sqlite3_serialize, "sqlite3_serialize");
    return call(database, schema, size, flags);
}

int sqlite3_deserialize(sqlite3* database, const char* schema, unsigned char* bytes,
                        sqlite3_int64 size, sqlite3_int64 capacity, unsigned flags) {
    static const auto call = entry(&sqlite3_deserialize, "sqlite3_deserialize");
    return call(database, schema, bytes, size, capacity, flags);
}

}  // extern "C"
