#pragma once
// Every exercise of the journal carries an identity that stays with it through copies of
// the file and merges of one journal into another, so that an exercise is kept once
// however often the files are brought together. One recorded from the journal's version
// 2 on gets 32 hex digits drawn at random; one recorded before gets an identity derived
// from its fields, the same for the same row in every copy of an old file, so that a
// journal migrated here and its old copy merged later agree.

#include <string>
#include <string_view>

#include "journal/sqlite_database.h"

namespace tasto {

// A new exercise's identity, from the system's source of randomness (in the browser, the
// page's crypto): SQLite's own generator is seeded from the time alone where it finds no
// such source, and two tabs of the same second would draw the same.
std::string newExerciseIdentity();

// The SQL of every row of a table of version 1 (`exercises`), with its columns and then
// `identity`: "v1-" and 16 hex digits of a hash over every field, and "-n" for the nth
// copy (n from 2) of a row whose fields are all the same as an earlier one's.
// The connection needs defineIdentityFunction first.
std::string_view version1RowsWithIdentity();

// Lets the connection work out the identities of version 1.
void defineIdentityFunction(Database& database);

}  // namespace tasto
