#pragma once
// How the program ends: endProgram and every fatal error throw ProgramEnd, which the
// entry point catches, so destructors close files and restore the terminal on the way out.

#include <string>
#include <string_view>
#include <utility>

#include "dos/exception.h"

namespace tasto {

struct ProgramEnd : Exception {
    ProgramEnd() = default;
    ProgramEnd(int code, std::string line) : exitCode(code), report(std::move(line)) {}
    const char* what() const noexcept override { return report.c_str(); }

    int exitCode = 0;
    // One line for standard error, written once the terminal is restored: the fatal error
    // report, or a note on an end that needs one; empty on a plain end.
    std::string report;
};

// Ends the program with the fatal error report: what failed and the error number, which
// is also the exit code.
[[noreturn]] void failWithError(int errorNumber, std::string_view what);

}  // namespace tasto
