#pragma once
// Helpers for the text practice's sessions: fixture texts written into the session's
// working directory, and the way from the title screen to a typed file name.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "support/session.h"

namespace tasto::test {

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// `count` practice characters, letters and digits in turn from `offset` on, so that
// neighbouring lines differ.
inline std::string memberRun(int count, int offset = 0) {
    static constexpr std::string_view cycle =
        "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string run;
    for (int i = 0; i < count; ++i)
        run += cycle[static_cast<std::size_t>(i + offset) % cycle.size()];
    return run;
}

// Line n (from 1) of the texts written by practiceFile.
inline std::string practiceLine(int n) {
    return memberRun(59, 7 * n);
}

// `lines` practised lines, each in a line of the file of its own.
inline std::string practiceFile(int lines) {
    std::string text;
    for (int n = 1; n <= lines; ++n) text += practiceLine(n) + "\n";
    return text;
}

// From the title screen through C to the typed name and Enter.
inline Session typeTextName(std::string_view name,
                            std::function<void(const std::filesystem::path&)> prepare,
                            TimeOfDay time = {10, 0, 0, 0}) {
    SessionSetup setup;
    setup.time = time;
    setup.prepare = std::move(prepare);
    Session run = Session::fresh(setup);
    run.keys("\r").keys("c").keys(name).keys("\r");
    return run;
}

}  // namespace tasto::test
