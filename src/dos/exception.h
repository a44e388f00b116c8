#pragma once
// The one base of the program's exceptions, so that each says what happened as any
// std::exception does. How they are used is written down in ARCHITECTURE.md, "Errors".

#include <exception>

namespace tasto {

class Exception : public std::exception {
public:
    // The message the exception carries, as the user is told it.
    const char* what() const noexcept override = 0;
};

}  // namespace tasto
