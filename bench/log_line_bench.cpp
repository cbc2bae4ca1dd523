// SPDX-License-Identifier: GPL-3.0-or-later
// What the k-th line of the opponent's move log costs in the real window, fed over the wire by
// a raw loopback peer: receipt, scoring, the log box and its paint, as the process's CPU time,
// in both orders of the View menu. A line must cost the same at any length of the log: the
// ratio of the last k to the first. `log_line_bench N` plays N lines an order (default 32 032).

#include "tests/ui/log_line_cost.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1032, std::atoi(argv[1])) : 32032;
    std::vector<int> ks = {100, 1000, 10000, 32000};
    ks.erase(std::remove_if(ks.begin(), ks.end(), [&](int k) { return k + 32 > lines; }), ks.end());
    int failed = 0;
    for (const bool onTop : {false, true}) {
        const LogLineCosts c = MeasureLogLines(onTop, lines, ks);
        if (!c.error.isEmpty() || c.text != c.expected) {
            std::fprintf(stderr, "%s\n", c.error.isEmpty() ? "the log does not hold the lines received" : qPrintable(c.error));
            return 1;
        }
        std::printf("move log over the wire, latest %s: k-th line, CPU until painted", onTop ? "on top   " : "at bottom");
        for (size_t i = 0; i < ks.size(); ++i)
            std::printf("  k=%d %.0f us", ks[i], c.cpuNs[i] / 1e3);
        const double ratio = c.cpuNs.back() / c.cpuNs.front();
        std::printf(", last/first %.2f (target <= 1.5); dearest line %.1f ms; %d exchanges in %.1f s\n", ratio,
                    c.worstCpuMs, lines, c.totalMs / 1e3);
        std::fflush(stdout);
        if (ratio > 1.5)
            failed = 2;
    }
    return failed;
}
