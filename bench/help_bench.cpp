// SPDX-License-Identifier: GPL-3.0-or-later
// The first F1: the help command until the help window has painted, in a fresh process
// each time, against the same window made empty, run alternately.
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
    RunOnce(probe, help);   // warm the file cache
    RunOnce(probe, QStringLiteral("-"));
    std::vector<double> f1, empty;
    for (int i = 0; i < runs; ++i) {
        f1.push_back(RunOnce(probe, help));
        empty.push_back(RunOnce(probe, QStringLiteral("-")));
    }
    const double f = Median(f1), e = Median(empty);
    std::printf("first F1 to the painted help window: %.1f ms, the same window empty %.1f ms, "
                "difference %.1f ms, ratio %.2f (target: F1 <= 25 ms under a window manager)\n",
                f, e, f - e, e > 0 ? f / e : 0.0);
    return 0;
}
