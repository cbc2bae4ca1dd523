// SPDX-License-Identifier: GPL-3.0-or-later
// help_bench [RUNS [DIR]]: the first F1, the help command until the help window has
// painted, in a fresh process each time, against the same window made empty, run
// alternately. With DIR, another build's bin folder (an earlier build, say), its probe and
// help file run in the same rounds, interleaved, and its figures are given beside.
#include "bench/median.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double RunOnce(const QString& probe, const QString& file)
{
    QProcess p;
    p.start(probe, {file});
    p.waitForFinished(30000);
    const QByteArray out = p.readAllStandardOutput();
    const int at = out.indexOf("ms ");
    if (p.exitCode() != 0 || at < 0) {
        std::fprintf(stderr, "help_probe %s failed: %s\n", qPrintable(file), p.readAllStandardError().constData());
        return 0;
    }
    return out.mid(at + 3).trimmed().toDouble();
}

}   // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString probe = dir + QStringLiteral("/help_probe");
    const QString help = dir + QStringLiteral("/Tsifrolov.chm");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const QString other = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString otherProbe = other + QStringLiteral("/help_probe");
    const QString otherHelp = other + QStringLiteral("/Tsifrolov.chm");
    RunOnce(probe, help);   // warm the file cache
    RunOnce(probe, QStringLiteral("-"));
    if (!other.isEmpty())
        RunOnce(otherProbe, otherHelp);
    std::vector<double> f1, empty, otherF1, otherEmpty;
    for (int i = 0; i < runs; ++i) {
        f1.push_back(RunOnce(probe, help));
        empty.push_back(RunOnce(probe, QStringLiteral("-")));
        if (!other.isEmpty()) {
            otherF1.push_back(RunOnce(otherProbe, otherHelp));
            otherEmpty.push_back(RunOnce(otherProbe, QStringLiteral("-")));
        }
    }
    const double f = Median(f1), e = Median(empty);
    std::printf("first F1 to the painted help window: %.1f ms, the same window empty %.1f ms, "
                "difference %.1f ms, ratio %.2f (target: F1 <= 25 ms under a window manager)\n",
                f, e, f - e, e > 0 ? f / e : 0.0);
    if (!other.isEmpty()) {
        const double of = Median(otherF1), oe = Median(otherEmpty);
        std::printf("the build in %s, same rounds: first F1 %.1f ms, empty %.1f ms; this build's F1 %.2f of it\n",
                    qPrintable(other), of, oe, of > 0 ? f / of : 0.0);
    }
    return 0;
}
