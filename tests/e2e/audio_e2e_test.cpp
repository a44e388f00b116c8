// The built program opens its audio device at the first signal: nothing of the audio
// library is in the process until then, and that first signal reaches the device.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tasto_screens.h"

namespace tasto::test {
namespace {

bool mapped(pid_t pid, const std::string& library) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(EndToEnd, TheAudioDeviceIsOpenedAtTheFirstSignalNotAtTheStart) {
    WorkingDirectory dir;
    std::filesystem::path wav = dir.path() / "signals.wav";
    PtyOptions options;
    options.environment = {"TASTO_AUDIO_DEVICE=file:'" + wav.string() + "',wav"};
    PtySession run(dir.path(), options);
    ASSERT_TRUE(run.waitUntil(titleShown));
    run.send("\r");
    ASSERT_TRUE(run.waitUntil(mainMenuShown));
    ASSERT_NO_FATAL_FAILURE(startLowercaseDrill(run));
    EXPECT_FALSE(mapped(run.pid(), "libasound")) << "the audio library was loaded at the start";
    EXPECT_FALSE(std::filesystem::exists(wav)) << "the device was opened at the start";

    // A digit is never dealt in the lowercase drill: the error signal.
    // The header, and the first of the signal's 400 ms of 16-bit samples at 48 kHz.
    run.send("1");
    EXPECT_TRUE(run.waitUntil([&](const VtermScreen&) {
        std::error_code missing;
        std::uintmax_t size = std::filesystem::file_size(wav, missing);
        return mapped(run.pid(), "libasound") && !missing && size > 44u + 2 * 48 * 100;
    })) << "no signal written to the device";
}

}  // namespace
}  // namespace tasto::test
