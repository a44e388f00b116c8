#include "journal/exercise_identity.h"

#include <sqlite3.h>

#include <cstdint>
#include <random>
#include <string>

namespace tasto {

namespace {

constexpr const char* functionName = "tasto_version1_identity";
constexpr char hexDigits[] = "0123456789abcdef";

// Every field of a row of version 1, in the order of its table, and the copy's number.
constexpr std::string_view version1Fields =
    "finished_utc, finished_local, kind, detail, keys, errors, duration_s, keys_per_minute, "
    "words_per_minute, rating, characters";

// FNV-1a over the bytes, its last state mixed (the finaliser of SplitMix64) so that
// fields alike in all but a byte differ in every digit.
class FieldHash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            state_ ^= bytes[i];
            state_ *= 0x100000001b3u;
        }
    }
    void addNumber(uint64_t value) {
        uint8_t bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        add(bytes, sizeof bytes);
    }
    uint64_t value() const {
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_ = 0xcbf29ce484222325u;
};

// Each field as its type and its length before its bytes, so that no two rows spell the
// same bytes.
void hashField(FieldHash& hash, sqlite3_value* value) {
    int type = sqlite3_value_type(value);
    hash.addNumber(static_cast<uint64_t>(type));
    switch (type) {
        case SQLITE_INTEGER:
            hash.addNumber(static_cast<uint64_t>(sqlite3_value_int64(value)));
            break;
        case SQLITE_NULL:
            break;
        default: {
            const void* bytes =
                type == SQLITE_BLOB ? sqlite3_value_blob(value) : sqlite3_value_text(value);
            auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
            hash.addNumber(size);
            if (bytes) hash.add(bytes, size);
        }
    }
}

void version1Identity(sqlite3_context* context, int count, sqlite3_value** values) {
    FieldHash hash;
    for (int i = 0; i + 1 < count; ++i) hashField(hash, values[i]);
    std::string identity = "v1-";
    for (int shift = 60; shift >= 0; shift -= 4)
        identity += hexDigits[(hash.value() >> shift) & 15];
    int64_t copy = sqlite3_value_int64(values[count - 1]);
    if (copy > 1) identity += "-" + std::to_string(copy);
    sqlite3_result_text64(context, identity.data(), identity.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

std::string newExerciseIdentity() {
    std::random_device source;
    std::string identity;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = source();
        for (int shift = 28; shift >= 0; shift -= 4) identity += hexDigits[(bits >> shift) & 15];
    }
    return identity;
}

std::string_view version1RowsWithIdentity() {
    static const std::string rows =
        std::string("SELECT *, ") + functionName + "(" + std::string(version1Fields) +
        ", row_number() OVER (PARTITION BY " + std::string(version1Fields) +
        " ORDER BY id)) AS identity FROM exercises";
    return rows;
}

void defineIdentityFunction(Database& database) {
    int result = sqlite3_create_function_v2(database.handle(), functionName, 12,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            version1Identity, nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) throwSqliteError(database.handle(), result);
}

}  // namespace tasto
