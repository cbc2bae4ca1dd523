// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI time and peak memory of showing each page shape of tests/help/help_page_shapes.h
// in the help window's browser, the way the window shows a page (bounds first), each in a
// fresh process, against a plain small page in the same run. The peak is the resident
// memory's from the moment the page is made until it is shown.
#include "bench/median.h"
#include "help/help_window.h"
#include "help/page_bounds.h"
#include "tests/help/help_page_shapes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <cstdio>
#include <vector>

namespace {

const QString Plain =
    QStringLiteral("<html><body><h1>Правила</h1><p>Каждая сторона загадывает число.</p></body></html>");

// Child: shows page number index (-1: the plain page) and prints "ms <time> kb <peak>".
int ShowOne(int index)
{
    const QList<PageShape> shapes = HostilePageShapes();
    const QString html = index < 0 ? Plain : shapes[index].html();
    // The peak from here on: what showing the page costs, not making it.
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly))
        clear.write("5");
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    HelpBrowser browser(
        [&](int type, const QUrl& url) -> QVariant {
            if (type == QTextDocument::ImageResource)
                return icon;
            if (type == QTextDocument::HtmlResource)
                return PageOrRefusal(
                    html.size() <= PageBounds::MaxChars * 4 ? std::optional<QString>(html) : std::nullopt, url.path());
            return QStringLiteral(" ");
        },
        nullptr);
    browser.resize(630, 560);
    browser.show();
    while (!browser.isVisible())
        QApplication::processEvents();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    browser.setSource(QUrl(QStringLiteral("chm:/page.html")), QTextDocument::HtmlResource);
    browser.document()->size();
    browser.viewport()->repaint();
    QApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    long kb = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                kb = line.mid(6).trimmed().split(' ').first().toLong();
    std::printf("ms %.3f kb %ld\n", ms, kb);
    return 0;
}

struct Run {
    double ms = 0;
    double mb = 0;
};

Run RunOne(int index)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show"), QString::number(index)});
    p.waitForFinished(600000);
    const QList<QByteArray> words = p.readAllStandardOutput().simplified().split(' ');
    if (words.size() < 4) {
        std::fprintf(stderr, "shape %d failed: %s\n", index, p.readAllStandardError().constData());
        return {};
    }
    return {words[1].toDouble(), words[3].toDouble() / 1024};
}

}   // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--show") {
        QApplication app(argc, argv);
        return ShowOne(atoi(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QList<PageShape> shapes = HostilePageShapes();
    std::vector<std::vector<double>> times(shapes.size() + 1);
    std::vector<double> peak(shapes.size() + 1, 0);
    RunOne(-1);   // warm the caches
    for (int r = 0; r < runs; ++r)
        for (int i = -1; i < int(shapes.size()); ++i) {
            const Run run = RunOne(i);
            times[i + 1].push_back(run.ms);
            peak[i + 1] = std::max(peak[i + 1], run.mb);
        }
    const double plain = Median(times[0]);
    std::printf("help pages: GUI time to show, as a multiple of a plain small page (%.2f ms, %.0f MB peak); "
                "target: each under 200 ms and 100 MB\n",
                plain, peak[0]);
    for (int i = 0; i < int(shapes.size()); ++i) {
        const double ms = Median(times[i + 1]);
        std::printf("  %-40s %-7s %8.2f ms  ratio %7.2f  peak %5.0f MB (+%.0f)\n", shapes[i].name,
                    shapes[i].shown ? "shown" : "refused", ms, plain > 0 ? ms / plain : 0.0, peak[i + 1],
                    peak[i + 1] - peak[0]);
    }
    return 0;
}
