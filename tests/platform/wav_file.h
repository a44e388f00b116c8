#pragma once
// 16-bit mono WAV files, so that a rendered signal can be listened to and a recorded one
// read back for measuring.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tasto::test {

struct WavSound {
    unsigned sampleRate = 0;
    unsigned channels = 0;
    unsigned bitsPerSample = 0;
    std::vector<int16_t> samples;
};

void writeWav(const std::filesystem::path& path, const std::vector<int16_t>& samples,
              unsigned sampleRate);

// nullopt when the file is not a PCM WAV. A data chunk whose length was never filled in
// (a writer that did not close) is taken to run to the end of the file.
std::optional<WavSound> readWav(const std::filesystem::path& path);

}  // namespace tasto::test
