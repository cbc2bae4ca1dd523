// SPDX-License-Identifier: GPL-3.0-or-later
// What the k-th line of the opponent's move log costs in the real window, fed over the wire by
// a raw loopback peer: receipt, scoring, the log box and its paint, as the process's CPU time,
// in both orders of the View menu. A line must cost the same at any length of the log: the
// ratio of the last k to the first. Each order plays three fresh windows, the orders taking
// turns, and each figure is the median of the three, so that a busy moment of the machine
// weighs on one window only. `log_line_bench N R`: N lines a window (default 32 032), R
// windows an order (default 3).

#include "tests/ui/log_line_cost.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1032, std::atoi(argv[1])) : 32032;
    const int windows = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<int> ks = {100, 1000, 10000, 32000};
    ks.erase(std::remove_if(ks.begin(), ks.end(), [&](int k) { return k + 32 > lines; }), ks.end());
    std::vector<LogLineCosts> runs[2];
    for (int w = 0; w < windows; ++w) {
        for (const bool onTop : {false, true}) {
            runs[onTop].push_back(MeasureLogLines(onTop, lines, ks));
            const LogLineCosts& c = runs[onTop].back();
            if (!c.error.isEmpty() || c.text != c.expected) {
                std::fprintf(stderr, "%s\n",
                             c.error.isEmpty() ? "the log does not hold the lines received" : qPrintable(c.error));
                return 1;
            }
        }
    }
    int failed = 0;
    for (const bool onTop : {false, true}) {
        const auto median = [&](auto figure) {
            std::vector<double> v;
            for (const LogLineCosts& c : runs[onTop])
                v.push_back(figure(c));
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("move log over the wire, latest %s: k-th line, CPU until painted",
                    onTop ? "on top   " : "at bottom");
        std::vector<double> cost;
        for (size_t i = 0; i < ks.size(); ++i) {
            cost.push_back(median([i](const LogLineCosts& c) { return c.cpuNs[i]; }));
            std::printf("  k=%d %.0f us", ks[i], cost.back() / 1e3);
        }
        const double ratio = cost.back() / cost.front();
        std::printf(", last/first %.2f (target <= 1.5); dearest line %.1f ms; %d exchanges in %.1f s\n", ratio,
                    median([](const LogLineCosts& c) { return c.worstCpuMs; }), lines,
                    median([](const LogLineCosts& c) { return c.totalMs; }) / 1e3);
        if (ratio > 1.5)
            failed = 2;
    }
    return failed;
}
