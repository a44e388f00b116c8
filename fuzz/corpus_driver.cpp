// Runs a fuzz target without libFuzzer, so that the suite, built with any compiler and
// under the sanitizers, tries every target: first on its seeds, then on inputs made from
// them by random changes. The changes come from a fixed seed, so every run tries the same
// inputs and a failure shows again on the next run.
//
//   <driver> ROUNDS MAX_LENGTH SEED_PATH...
//
// A seed path is a file or a directory of files. On a failure the input is written to
// <driver>_failure.bin in the working directory; ROUNDS 0 with that file runs it alone.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

const Input* running = nullptr;
std::string failureFile;

// The target aborts on a broken property, and so do the sanitizers in the suite.
void saveRunningInput(int signal) {
    if (running) {
        if (std::FILE* file = std::fopen(failureFile.c_str(), "wb")) {
            std::fwrite(running->data(), 1, running->size(), file);
            std::fclose(file);
        }
        std::fprintf(stderr, "the failing input (%zu bytes) is in %s\n", running->size(),
                     failureFile.c_str());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// As libFuzzer hands it over: in a buffer of exactly its size, so that a read past the
// end is one the address sanitizer sees.
void runTarget(const Input& input) {
    running = &input;
    auto exact = std::make_unique<uint8_t[]>(input.size());
    std::copy(input.begin(), input.end(), exact.get());
    LLVMFuzzerTestOneInput(exact.get(), input.size());
    running = nullptr;
}

Input readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Input(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<Input> readSeeds(char** paths, int count) {
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < count; ++i) {
        std::filesystem::path path = paths[i];
        if (!std::filesystem::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // The directory's own order varies between machines; the inputs must not.
    std::sort(files.begin(), files.end());
    std::vector<Input> seeds;
    for (const auto& file : files) seeds.push_back(readFile(file));
    return seeds;
}

class Mutator {
public:
    Mutator(const std::vector<Input>& seeds, std::size_t maxLength)
        : seeds_(seeds), maxLength_(maxLength) {}

    // A seed, or the last input made, changed in a few places.
    Input next() {
        Input input;
        if (!seeds_.empty() && below(16) != 0)
            input = below(2) == 0 && !last_.empty() ? last_ : seeds_[below(seeds_.size())];
        else
            for (std::size_t n = below(64); n > 0; --n) input.push_back(randomByte());
        for (std::size_t changes = 1 + below(8); changes > 0; --changes) change(input);
        if (input.size() > maxLength_) input.resize(maxLength_);
        last_ = input;
        return input;
    }

private:
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : random_() % bound; }
    uint8_t randomByte() { return static_cast<uint8_t>(random_()); }

    void change(Input& input) {
        std::size_t at = below(input.size() + 1);
        switch (below(7)) {
            case 0:
                if (at < input.size()) input[at] = randomByte();
                break;
            case 1:
                if (at < input.size()) input[at] ^= static_cast<uint8_t>(1u << below(8));
                break;
            case 2:
                input.insert(input.begin() + static_cast<long>(at), randomByte());
                break;
            case 3: {
                std::size_t length = std::min(input.size() - at, 1 + below(16));
                input.erase(input.begin() + static_cast<long>(at),
                            input.begin() + static_cast<long>(at + length));
                break;
            }
            case 4:
                input.resize(at);
                break;
            case 5:
                insertPieceOf(input, at, input);
                break;
            default:
                if (!seeds_.empty()) insertPieceOf(input, at, seeds_[below(seeds_.size())]);
                break;
        }
    }

    // A run of bytes from `from` put in at `at`: sequences kept whole, texts grown. `from`
    // is a copy, since it may be the input itself.
    void insertPieceOf(Input& input, std::size_t at, Input from) {
        std::size_t start = below(from.size());
        std::size_t length = std::min(from.size() - start, 1 + below(from.size() + 1));
        input.insert(input.begin() + static_cast<long>(at), from.begin() + static_cast<long>(start),
                     from.begin() + static_cast<long>(start + length));
    }

    const std::vector<Input>& seeds_;
    std::size_t maxLength_;
    std::mt19937 random_{20240613};
    Input last_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ROUNDS MAX_LENGTH SEED_PATH...\n", argv[0]);
        return 2;
    }
    long rounds = std::atol(argv[1]);
    auto maxLength = static_cast<std::size_t>(std::atol(argv[2]));
    failureFile = std::filesystem::path(argv[0]).filename().string() + "_failure.bin";
    std::signal(SIGABRT, saveRunningInput);

    std::vector<Input> seeds = readSeeds(argv + 3, argc - 3);
    for (const Input& seed : seeds) runTarget(seed);
    Mutator mutator(seeds, maxLength);
    for (long round = 0; round < rounds; ++round) runTarget(mutator.next());
    std::printf("%zu seeds and %ld changed inputs kept every property\n", seeds.size(), rounds);
    return 0;
}
