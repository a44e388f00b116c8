#pragma once
// Unsigned LEB128 numbers in their shortest form, the numbers of the journal's blobs.

#include <cstdint>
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
    explicit VarintReader(std::span<const uint8_t> bytes)
        : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool atEnd() const { return next_ == end_; }

    // False when the bytes end inside the number or it exceeds `largest`; `value` is then
    // of no use. A number is written in its shortest form only, so that every blob has one
    // spelling. Inline, and into a variable of the caller's, so that a blob of a journal
    // of many exercises is read without a call for each number.
    bool read(uint64_t& value, uint64_t largest) {
        // Most numbers of a blob fit in one byte, and most others (the times, letters
        // beyond ASCII) in two.
        if (next_ != end_ && *next_ < 0x80) {
            value = *next_++;
            return value <= largest;
        }
        if (end_ - next_ >= 2 && next_[1] < 0x80) {
            if (next_[1] == 0) return false;
            value = (next_[0] & 0x7fu) | (uint64_t{next_[1]} << 7);
            next_ += 2;
            return value <= largest;
        }
        Longer longer = readLonger(next_, end_);
        if (!longer.next || longer.value > largest) return false;
        next_ = longer.next;
        value = longer.value;
        return true;
    }

private:
    struct Longer {
        // Past the number; null where the bytes are no number.
        const uint8_t* next;
        uint64_t value;
    };

    // By value, not through the reader, so that its place in the blob stays in a register
    // of the caller's loop.
    static Longer readLonger(const uint8_t* next, const uint8_t* end) {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (next == end) return {};
            uint8_t byte = *next++;
            uint64_t part = byte & 0x7fu;
            // Bits that would go past the 64 of the number make another spelling of it.
            if (shift > 57 && (part >> (64 - shift)) != 0) return {};
            value |= part << shift;
            if (!(byte & 0x80)) {
                if (byte == 0 && shift > 0) return {};
                return {next, value};
            }
        }
        return {};
    }

    const uint8_t* next_;
    const uint8_t* end_;
};

}  // namespace tasto
