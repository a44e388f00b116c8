#include "platform/signal_analysis.h"

#include <cmath>
#include <cstdlib>

namespace tasto::test {
namespace {

struct Region {
    std::size_t begin, end;
};

std::vector<Region> soundRegions(std::span<const int16_t> samples, unsigned sampleRate) {
    const auto shortestSilence = static_cast<std::size_t>(shortestSilenceMs * sampleRate / 1000);
    std::vector<Region> regions;
    std::size_t quietRun = 0;
    bool inSound = false;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        if (std::abs(samples[n]) <= quietLevel) {
            ++quietRun;
            if (inSound && quietRun >= shortestSilence) {
                regions.back().end = n + 1 - quietRun;
                inSound = false;
            }
            continue;
        }
        quietRun = 0;
        if (!inSound) regions.push_back({n, samples.size()});
        inSound = true;
    }
    if (inSound && quietRun > 0) regions.back().end = samples.size() - quietRun;
    return regions;
}

// Crossing times in samples, interpolated between the two samples either side.
std::vector<double> zeroCrossings(std::span<const int16_t> samples, Region region) {
    std::vector<double> crossings;
    for (std::size_t n = region.begin; n + 1 < region.end; ++n) {
        double a = samples[n], b = samples[n + 1];
        if ((a < 0) != (b < 0)) crossings.push_back(static_cast<double>(n) + a / (a - b));
    }
    return crossings;
}

struct Line {
    double offset, slope;
};

Line fitLine(const std::vector<double>& t, std::size_t first, std::size_t last) {
    double n = static_cast<double>(last - first + 1), sk = 0, st = 0, skk = 0, skt = 0;
    for (std::size_t k = first; k <= last; ++k) {
        auto kk = static_cast<double>(k);
        sk += kk;
        st += t[k];
        skk += kk * kk;
        skt += kk * t[k];
    }
    double slope = (n * skt - sk * st) / (n * skk - sk * sk);
    return {(st - slope * sk) / n, slope};
}

// Runs of evenly spaced crossings; the odd interval where one tone gives way to the next
// belongs to none.
std::vector<Line> toneLines(const std::vector<double>& crossings) {
    constexpr double sameSpacing = 0.05;
    constexpr std::size_t fewestIntervals = 3;
    std::vector<Line> lines;
    std::size_t runStart = 0;
    for (std::size_t j = 1; j <= crossings.size(); ++j) {
        bool runEnds = j == crossings.size();
        if (!runEnds && j >= 2) {
            double previous = crossings[j - 1] - crossings[j - 2];
            double current = crossings[j] - crossings[j - 1];
            runEnds = std::abs(current - previous) > sameSpacing * previous;
        }
        if (!runEnds) continue;
        if (j - 1 - runStart >= fewestIntervals)
            lines.push_back(fitLine(crossings, runStart, j - 1));
        runStart = j - 1;
    }
    return lines;
}

}  // namespace

std::vector<MeasuredStep> measureSteps(std::span<const int16_t> samples, unsigned sampleRate) {
    auto ms = [&](double sample) { return sample * 1000 / sampleRate; };
    const double shortestSilence = shortestSilenceMs * sampleRate / 1000;
    const auto total = static_cast<double>(samples.size());
    std::vector<MeasuredStep> steps;
    double silenceFrom = 0;
    for (Region region : soundRegions(samples, sampleRate)) {
        auto begin = static_cast<double>(region.begin), end = static_cast<double>(region.end);
        // The quiet first and last samples of a fade are no silence of their own.
        if (begin - silenceFrom < shortestSilence) begin = silenceFrom;
        if (total - end < shortestSilence) end = total;
        if (begin > silenceFrom) steps.push_back({0, ms(silenceFrom), ms(begin)});
        std::vector<double> crossings = zeroCrossings(samples, region);
        std::vector<Line> lines = toneLines(crossings);
        double toneFrom = begin;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            double toneTo = end;
            if (i + 1 < lines.size()) {
                const Line &a = lines[i], &b = lines[i + 1];
                double k = (b.offset - a.offset) / (a.slope - b.slope);
                toneTo = a.offset + a.slope * k;
            }
            steps.push_back({sampleRate / (2 * lines[i].slope), ms(toneFrom), ms(toneTo),
                             lines[i].offset, lines[i].slope});
            toneFrom = toneTo;
        }
        silenceFrom = end;
    }
    if (total > silenceFrom) steps.push_back({0, ms(silenceFrom), ms(total)});
    return steps;
}

}  // namespace tasto::test
