// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the shipped executable to its first painted window, and its peak memory, each
// as a ratio to a bare Qt window of the same size, menus and status line started the same way
// in the same run. Each round copies the shipped files (the executable, the network module,
// the help reader and the help file) to a fresh folder and starts the game there twice: a
// first start, which finds no Tsifrolov.ini and writes it, and a start with that settings
// file. Both programs end at their first paint (bench/first_paint_preload.cpp, loaded with
// LD_PRELOAD, so the executable is the shipped one unchanged) and print their
// CPU time and peak memory; the wall time runs from the start of the process to that line.
// `startup_bench N` plays N rounds (default 21).
#include "bench/median.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double cpuMs = 0;
    double peakKb = 0;
    bool ok = false;
};

Sample StartOnce(const QString& program)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TSIF_FIRST_PAINT_PRELOAD));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    Sample s;
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(30000))
        out += p.readAllStandardOutput();
    s.ms = double(t.nsecsElapsed()) / 1e6;
    p.waitForFinished(30000);
    const QList<QByteArray> f = out.trimmed().split(' ');
    s.ok = f.size() == 5 && f[0] == "first_paint" && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (s.ok) {
        s.cpuMs = f[2].toDouble();
        s.peakKb = f[4].toDouble();
    } else {
        std::fprintf(stderr, "%s did not report its first paint: %s%s\n", qPrintable(program), out.constData(),
                     p.readAllStandardError().constData());
    }
    return s;
}

// A fresh folder holding copies of `files`; returns the path of the first one there.
QString CopyTo(const QString& dir, const QStringList& files)
{
    QDir().mkpath(dir);
    for (const QString& f : files)
        QFile::copy(f, dir + u'/' + QFileInfo(f).fileName());
    return dir + u'/' + QFileInfo(files.first()).fileName();
}

struct Series {
    std::vector<double> ms, cpuMs, kb;
    void Add(const Sample& s)
    {
        ms.push_back(s.ms);
        cpuMs.push_back(s.cpuMs);
        kb.push_back(s.peakKb);
    }
};

void Report(const char* what, const Series& game, const Series& bare)
{
    const double gm = Median(game.ms), bm = Median(bare.ms), gc = Median(game.cpuMs), bc = Median(bare.cpuMs);
    std::printf("%s to the first painted window: game %.1f ms, bare window %.1f ms, ratio %.2f (target <= 1.1); "
                "CPU %.1f ms against %.1f ms, ratio %.2f\n", what, gm, bm, gm / bm, gc, bc, gc / bc);
}

} // namespace

int main(int argc, char* argv[])
{
    // Headless unless a display is asked for, so the figures do not depend on one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QStringList shipped;
    for (const char* name : {"tsifrolov", "tsifrolov-net.so", "tsifrolov-help", "Tsifrolov.chm"})
        if (QFileInfo::exists(QStringLiteral(TSIF_SHIPPED_DIR "/") + QLatin1String(name)))
            shipped << QStringLiteral(TSIF_SHIPPED_DIR "/") + QLatin1String(name);
    const QStringList bareFiles = {QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe_bare")};
    QTemporaryDir scratch;

    // Into the file cache, each from a folder of its own that no measured run uses.
    if (!StartOnce(CopyTo(scratch.filePath(QStringLiteral("warm-game")), shipped)).ok
        || !StartOnce(CopyTo(scratch.filePath(QStringLiteral("warm-bare")), bareFiles)).ok)
        return 1;
    Series gameFirst, gameSecond, bareFirst, bareSecond;
    for (int i = 0; i < rounds; ++i) {
        const QString game = CopyTo(scratch.filePath(QStringLiteral("game-%1").arg(i)), shipped);
        const QString bare = CopyTo(scratch.filePath(QStringLiteral("bare-%1").arg(i)), bareFiles);
        const QString ini = QFileInfo(game).absolutePath() + QStringLiteral("/Tsifrolov.ini");
        // Alternately which one goes first, so that neither always meets a cooler machine.
        const auto both = [&](Series& g, Series& b) {
            Sample gs, bs;
            if (i % 2 == 0) {
                gs = StartOnce(game);
                bs = StartOnce(bare);
            } else {
                bs = StartOnce(bare);
                gs = StartOnce(game);
            }
            g.Add(gs);
            b.Add(bs);
            return gs.ok && bs.ok;
        };
        if (QFileInfo::exists(ini) || !both(gameFirst, bareFirst) || !QFileInfo::exists(ini)
            || !both(gameSecond, bareSecond)) {
            std::fprintf(stderr, "round %d: a start failed, or the first start did not write %s\n", i, qPrintable(ini));
            return 1;
        }
    }
    Report("first start (no settings file)", gameFirst, bareFirst);
    Report("start with a settings file    ", gameSecond, bareSecond);
    Series game = gameFirst, bare = bareFirst;
    game.kb.insert(game.kb.end(), gameSecond.kb.begin(), gameSecond.kb.end());
    bare.kb.insert(bare.kb.end(), bareSecond.kb.begin(), bareSecond.kb.end());
    const double gk = Median(game.kb), bk = Median(bare.kb);
    std::printf("peak memory at the first paint: game %.0f KB, bare window %.0f KB, ratio %.2f (target <= 1.05)\n",
                gk, bk, gk / bk);
    return 0;
}
