#include "dos/program_end.h"

#include <cstring>

namespace tasto {

void failWithError(int errorNumber, std::string_view what) {
    std::string report = "tasto: ";
    report += what;
    report += ": ";
    report += std::strerror(errorNumber);
    report += " (error " + std::to_string(errorNumber) + ")";
    throw ProgramEnd{errorNumber, std::move(report)};
}

}  // namespace tasto
