// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time to the first painted window and peak memory of the game, each as a
// ratio to a bare Qt window of the same size started alternately in the same run.
#include "bench/median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double peakKb = 0;
};

Sample RunOnce(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(30000);
    Sample s;
    s.ms = double(t.nsecsElapsed()) / 1e6;
    const QByteArray out = p.readAllStandardOutput();
    const int at = out.indexOf("peak_kb ");
    if (at >= 0)
        s.peakKb = out.mid(at + 8).trimmed().toDouble();
    if (p.exitCode() != 0 || at < 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return s;
}

} // namespace

int main(int argc, char* argv[])
{
    // Headless unless a display is asked for, so the figures do not depend on one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString game = dir + QStringLiteral("/startup_probe_game");
    const QString bare = dir + QStringLiteral("/startup_probe_bare");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir scratch;

    std::vector<double> gameMs, bareMs, gameKb, bareKb;
    RunOnce(game, {scratch.path()});  // warm the file cache for both
    RunOnce(bare, {});
    for (int i = 0; i < runs; ++i) {
        const Sample g = RunOnce(game, {scratch.path()});
        const Sample b = RunOnce(bare, {});
        gameMs.push_back(g.ms);
        bareMs.push_back(b.ms);
        gameKb.push_back(g.peakKb);
        bareKb.push_back(b.peakKb);
    }
    const double gm = Median(gameMs), bm = Median(bareMs), gk = Median(gameKb), bk = Median(bareKb);
    std::printf("startup to first paint: game %.1f ms, bare window %.1f ms, ratio %.2f (target <= 1.1)\n",
                gm, bm, bm > 0 ? gm / bm : 0.0);
    std::printf("peak memory:            game %.0f KB, bare window %.0f KB, ratio %.2f (target <= 1.05)\n",
                gk, bk, bk > 0 ? gk / bk : 0.0);
    return 0;
}
