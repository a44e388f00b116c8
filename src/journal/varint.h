#pragma once
// Unsigned LEB128 numbers in their shortest form, the numbers of the journal's blobs.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tasto {

// Counts and times far beyond any exercise, yet safe to add up over a long journal.
inline constexpr uint64_t largestStoredFigure = uint64_t{1} << 40;

inline void appendVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

class VarintReader {
public:
    explicit VarintReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t size() const { return bytes_.size(); }

    // Nullopt when the bytes end inside the number or it exceeds `largest`. A number
    // is written in its shortest form only, so that every blob has one spelling.
    std::optional<uint64_t> next(uint64_t largest) {
        // Most numbers of a blob fit in one byte.
        if (position_ < bytes_.size() && bytes_[position_] < 0x80) {
            uint64_t value = bytes_[position_++];
            if (value > largest) return std::nullopt;
            return value;
        }
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (position_ == bytes_.size()) return std::nullopt;
            uint8_t byte = bytes_[position_++];
            uint64_t part = byte & 0x7fu;
            // Bits that would go past the 64 of the number make another spelling of it.
            if (shift > 57 && (part >> (64 - shift)) != 0) return std::nullopt;
            value |= part << shift;
            if (value > largest) return std::nullopt;
            if (!(byte & 0x80)) {
                if (byte == 0 && shift > 0) return std::nullopt;
                return value;
            }
        }
        return std::nullopt;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace tasto
