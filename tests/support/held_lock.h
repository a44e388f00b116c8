#pragma once
// Another connection holding a journal's write lock, as a second window of the tutor in a
// long transaction or a backup would, until it is released or goes.

#include <chrono>
#include <memory>
#include <string>

#include "journal/sqlite_database.h"

namespace tasto::test {

struct HeldLock {
    explicit HeldLock(const std::string& path)
        : other(Database::open(path, Database::Access::readWrite, std::chrono::seconds(1))),
          held(std::make_unique<WriteTransaction>(other)) {}
    void release() { held.reset(); }
    Database other;
    std::unique_ptr<WriteTransaction> held;
};

}  // namespace tasto::test
