#include "dos/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tasto {
namespace {

// Height of the square's flat top, a quarter of full scale: clearly heard, never clipped.
constexpr double squareLevel = 8192;

// Harmonics stay below this share of the sample rate, short of Nyquist, so that none of
// them folds back as an alias.
constexpr double harmonicLimit = 0.45;

// The sine of `x` radians to within 1e-13, from its Taylor series on [-pi/2, pi/2], where
// every angle is brought by the sine's symmetries. The synthesiser's few sines are
// computed here rather than by the maths library, which the program would otherwise load
// at every start for them alone, at a cost of some 300 kB of memory.
double sine(double x) {
    constexpr double pi = std::numbers::pi;
    x -= 2 * pi * std::round(x / (2 * pi));
    if (x > pi / 2) x = pi - x;
    if (x < -pi / 2) x = -pi - x;
    double square = x * x, term = x, sum = x;
    for (int n = 2; n <= 16; n += 2) {
        term *= -square / (n * (n + 1));
        sum += term;
    }
    return sum;
}

struct Span {
    unsigned hz;
    std::size_t begin, end;
};

// Step boundaries come from the running total of milliseconds, so rounding never adds up
// over a long signal.
std::vector<Span> sampleSpans(std::span<const ToneStep> steps, unsigned sampleRate) {
    std::vector<Span> spans;
    uint64_t elapsedMs = 0;
    std::size_t begin = 0;
    for (const ToneStep& step : steps) {
        elapsedMs += step.ms;
        auto end = static_cast<std::size_t>((elapsedMs * sampleRate + 500) / 1000);
        if (end > begin) spans.push_back({step.hz, begin, end});
        begin = end;
    }
    return spans;
}

// The square wave's Fourier series cut below the limit: (4/pi) * sum of sin(k*theta)/k over
// the odd k. The sines come from the Chebyshev recurrence, one multiply-add per harmonic.
double bandLimitedSquare(double theta, unsigned harmonics) {
    double twoCos2 = 2 * sine(2 * theta + std::numbers::pi / 2);
    double previous = -sine(theta), current = -previous;
    double sum = 0;
    for (unsigned k = 1; k <= harmonics; k += 2) {
        sum += current / k;
        double next = twoCos2 * current - previous;
        previous = current;
        current = next;
    }
    return 4 / std::numbers::pi * sum;
}

// Raised-cosine gain for a sample `distance` samples from the silence, over `length`.
double fadeGain(std::size_t distance, std::size_t length) {
    if (distance >= length) return 1;
    double s = sine(std::numbers::pi / 2 * static_cast<double>(distance) / length);
    return s * s;
}

}  // namespace

std::vector<int16_t> renderTones(std::span<const ToneStep> steps, unsigned sampleRate) {
    std::vector<Span> spans = sampleSpans(steps, sampleRate);
    std::vector<int16_t> samples(spans.empty() ? 0 : spans.back().end, 0);
    const auto fullFade = static_cast<std::size_t>(
        (static_cast<uint64_t>(fadeMicroseconds) * sampleRate + 500000) / 1000000);

    double phase = 0;  // in cycles, carried from tone to tone
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& span = spans[i];
        if (span.hz == 0) continue;
        bool fadeIn = i == 0 || spans[i - 1].hz == 0;
        bool fadeOut = i + 1 == spans.size() || spans[i + 1].hz == 0;
        if (fadeIn) phase = 0;
        std::size_t length = span.end - span.begin;
        std::size_t fade = std::min(fullFade, length / 2);
        auto highest = static_cast<unsigned>(harmonicLimit * sampleRate / span.hz);
        double step = static_cast<double>(span.hz) / sampleRate;
        for (std::size_t n = 0; n < length; ++n) {
            double gain = 1;
            if (fadeIn) gain *= fadeGain(n, fade);
            if (fadeOut) gain *= fadeGain(length - n, fade);
            double value =
                squareLevel * gain * bandLimitedSquare(2 * std::numbers::pi * phase, highest);
            samples[span.begin + n] = static_cast<int16_t>(std::lround(value));
            phase += step;
            phase -= std::floor(phase);
        }
    }
    return samples;
}

}  // namespace tasto
