// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the shipped executable to its first painted window, and its peak memory, each
// as a ratio to a bare Qt window of the same size, menus and status line started the same way
// in the same run. Each round copies the shipped files (the executable, the network module,
// the help reader and the help file) to a fresh folder and starts the game there twice: a
// first start, which finds no Tsifrolov.ini and writes it, and a start with that settings
// file. Both programs end at their first paint (bench/first_paint_preload.cpp, loaded with
// LD_PRELOAD, so the executable is the shipped one unchanged) and print their
// CPU time and peak memory; the wall time runs from the start of the process to that line.
// `startup_bench N` plays N rounds (default 21); `startup_bench N DIR` also starts the
// executable of another build's DIR (its bin folder, an earlier build, say) in each round,
// interleaved with the others, and gives its figures beside.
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

void Report(const char* what, const char* game, const Series& g, const Series& bare)
{
    const double gm = Median(g.ms), bm = Median(bare.ms), gc = Median(g.cpuMs), bc = Median(bare.cpuMs);
    std::printf("%s to the first painted window: %s %.1f ms, bare window %.1f ms, ratio %.3f (target <= 1.05); "
                "CPU %.1f ms against %.1f ms, ratio %.3f\n",
                what, game, gm, bm, gm / bm, gc, bc, gc / bc);
}

QStringList Shipped(const QString& dir)
{
    QStringList files;
    for (const char* name : {"tsifrolov", "tsifrolov-net.so", "tsifrolov-help", "Tsifrolov.chm"})
        if (QFileInfo::exists(dir + u'/' + QLatin1String(name)))
            files << dir + u'/' + QLatin1String(name);
    return files;
}

}   // namespace

int main(int argc, char* argv[])
{
    // Headless unless a display is asked for, so the figures do not depend on one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const QStringList shipped = Shipped(QStringLiteral(TSIF_SHIPPED_DIR));
    const QStringList other = argc > 2 ? Shipped(QString::fromLocal8Bit(argv[2])) : QStringList();
    if (argc > 2 && other.isEmpty()) {
        std::fprintf(stderr, "no tsifrolov in %s\n", argv[2]);
        return 1;
    }
    const QStringList bareFiles = {QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe_bare")};
    QTemporaryDir scratch;

    // Into the file cache, each from a folder of its own that no measured run uses.
    if (!StartOnce(CopyTo(scratch.filePath(QStringLiteral("warm-game")), shipped)).ok
        || !StartOnce(CopyTo(scratch.filePath(QStringLiteral("warm-bare")), bareFiles)).ok
        || (!other.isEmpty() && !StartOnce(CopyTo(scratch.filePath(QStringLiteral("warm-other")), other)).ok))
        return 1;
    // Per program: first starts, starts with the settings file.
    struct Program {
        QStringList files;
        Series first, second;
    };
    std::vector<Program> programs{{shipped, {}, {}}, {bareFiles, {}, {}}};
    if (!other.isEmpty())
        programs.push_back({other, {}, {}});
    for (int i = 0; i < rounds; ++i) {
        std::vector<QString> exe;
        for (size_t p = 0; p < programs.size(); ++p)
            exe.push_back(CopyTo(scratch.filePath(QStringLiteral("p%1-%2").arg(p).arg(i)), programs[p].files));
        const auto ini = [&](size_t p) { return QFileInfo(exe[p]).absolutePath() + QStringLiteral("/Tsifrolov.ini"); };
        // In turn which one goes first, so that none always meets a cooler machine.
        const auto all = [&](bool second) {
            for (size_t k = 0; k < programs.size(); ++k) {
                const size_t p = (k + size_t(i)) % programs.size();
                const Sample s = StartOnce(exe[p]);
                (second ? programs[p].second : programs[p].first).Add(s);
                if (!s.ok)
                    return false;
            }
            return true;
        };
        bool ok = true;
        for (size_t p = 0; p < programs.size(); ++p)
            ok = ok && (p == 1 || !QFileInfo::exists(ini(p)));
        ok = ok && all(false);
        for (size_t p = 0; p < programs.size(); ++p)
            ok = ok && (p == 1 || QFileInfo::exists(ini(p)));
        if (!ok || !all(true)) {
            std::fprintf(stderr, "round %d: a start failed, or a first start did not write its Tsifrolov.ini\n", i);
            return 1;
        }
    }
    const Program& game = programs[0];
    const Program& bare = programs[1];
    std::printf("on %s, %d rounds:\n", qgetenv("QT_QPA_PLATFORM").constData(), rounds);
    Report("first start (no settings file)", "game", game.first, bare.first);
    Report("start with a settings file    ", "game", game.second, bare.second);
    if (programs.size() > 2) {
        Report("first start (no settings file)", "other build", programs[2].first, bare.first);
        Report("start with a settings file    ", "other build", programs[2].second, bare.second);
    }
    const auto peak = [](const Program& p) {
        std::vector<double> kb = p.first.kb;
        kb.insert(kb.end(), p.second.kb.begin(), p.second.kb.end());
        return Median(kb);
    };
    const double bk = peak(bare);
    std::printf("peak memory at the first paint: game %.0f KB, bare window %.0f KB, ratio %.3f (target <= 1.02)\n",
                peak(game), bk, peak(game) / bk);
    if (programs.size() > 2)
        std::printf("peak memory at the first paint: other build %.0f KB, ratio %.3f\n", peak(programs[2]),
                    peak(programs[2]) / bk);
    return 0;
}
