#include "platform/wav_file.h"

#include <fstream>
#include <iterator>
#include <string>

namespace tasto::test {
namespace {

void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

uint32_t getLe(const std::string& in, std::size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

void writeWav(const std::filesystem::path& path, const std::vector<int16_t>& samples,
              unsigned sampleRate) {
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, sampleRate, 4);
    putLe(out, sampleRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (int16_t s : samples) putLe(out, static_cast<uint16_t>(s), 2);
    std::ofstream(path, std::ios::binary) << out;
}

std::optional<WavSound> readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    WavSound sound;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        std::size_t length = getLe(bytes, at + 4, 4);
        std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            if (getLe(bytes, body, 2) != 1) return std::nullopt;
            sound.channels = getLe(bytes, body + 2, 2);
            sound.sampleRate = getLe(bytes, body + 4, 4);
            sound.bitsPerSample = getLe(bytes, body + 14, 2);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || sound.bitsPerSample != 16) return std::nullopt;
            if (length == 0 || body + length > bytes.size()) length = bytes.size() - body;
            for (std::size_t i = 0; i + 1 < length; i += 2)
                sound.samples.push_back(static_cast<int16_t>(getLe(bytes, body + i, 2)));
            return sound;
        }
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

}  // namespace tasto::test
