// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the k-th move-log line in the real window, in both orders of the View menu,
// with the ratio of the last to the first: a line must cost the same at any log length.

#include "tests/ui/log_line_cost.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const std::vector<int> ks = {100, 1000, 10000, 32000};
    int failed = 0;
    for (const bool onTop : {false, true}) {
        // Three fresh windows; the median of each figure.
        std::vector<LogLineCosts> runs;
        runs.reserve(3);
        for (int r = 0; r < 3; ++r) {
            WindowCopy copy(true, FreeLoopbackPort());
            runs.push_back(MeasureLogLines(copy, onTop, ks));
            if (runs.back().text != runs.back().expected) {
                std::fprintf(stderr, "the log does not hold the lines recorded\n");
                return 1;
            }
        }
        auto median = [&](auto figure) {
            std::vector<double> v;
            for (const LogLineCosts& c : runs)
                v.push_back(figure(c));
            std::sort(v.begin(), v.end());
            return v[1];
        };
        std::printf("move log, latest %s: k-th line", onTop ? "on top   " : "at bottom");
        std::vector<double> cost;
        for (size_t i = 0; i < ks.size(); ++i) {
            cost.push_back(median([i](const LogLineCosts& c) { return c.ns[i]; }));
            std::printf("  k=%d %.1f us", ks[i], cost.back() / 1e3);
        }
        const double ratio = cost.back() / cost.front();
        std::printf(", last/first %.2f (target <= 1.5); %d lines in %.0f ms, worst slice %.1f ms\n", ratio,
                    ks.back() + 32, median([](const LogLineCosts& c) { return c.totalMs; }),
                    median([](const LogLineCosts& c) { return c.worstSliceMs; }));
        if (ratio > 1.5)
            failed = 2;
    }
    return failed;
}
