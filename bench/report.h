#pragma once
// The tables `make bench` prints, at most 80 columns wide: figures as the median of the
// rounds with the lowest and highest round below, and every target with its verdict.

#include <string>
#include <vector>

namespace tasto::bench {

using Rounds = std::vector<double>;  // one figure, a value per round

struct Spread {
    double median;
    double lowest;
    double highest;
};
Spread spreadOf(Rounds values);

// One column per case under a two-line heading; each row a figure, its median over the
// rounds on one line and the lowest-highest round on the next.
class FigureTable {
public:
    void column(const std::string& top, const std::string& bottom);
    void row(const std::string& label, int decimals, const std::vector<Rounds>& perColumn);
    void print() const;

private:
    std::vector<std::string> lines_ = {"", ""};
};

enum class Bound { atMost, below };

struct Target {
    std::string what;
    Rounds measured;
    Bound bound;
    double limit;
    std::string unit;  // after the figures: "x" for a ratio
    int decimals;
    // Judged on the highest round instead of the median: where a single exception counts.
    bool everyRound = false;
};

void printTargets(const std::vector<Target>& targets);

}  // namespace tasto::bench
