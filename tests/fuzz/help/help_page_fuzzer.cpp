// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a help page, measured as the help window measures it before showing it:
// a page inside the bounds must be laid out by the text engine in bounded time, however it
// is spelled, and the measure itself may not crash or hang on any page.
#include "help/help_content.h"
#include "help/page_bounds.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <time.h>

namespace {

// Resources as the help window answers them: a small picture, an empty style sheet, never a
// file from the disk.
class PageDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl&) override
    {
        if (type != QTextDocument::ImageResource)
            return QStringLiteral(" ");
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    }
};

}   // namespace

// Fontconfig keeps its font list for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString html = DecodeHelpText(bytes, "windows-1251");
    const PageCost cost = MeasurePage(html);
    if (cost.units < 0 || cost.depth < 0 || cost.tables < 0 || cost.images < 0)
        std::abort();
    if (!WithinBounds(cost))
        return 0;
    // About 100 ms at the bound; twenty times that means a shape the measure does not see.
    // This thread's processor time, so that a busy machine does not count.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 start = cpuMs();
    PageDocument document;
    document.setTextWidth(600);
    document.setHtml(html);
    document.size();
    const qint64 spent = cpuMs() - start;
    if (spent > 2000) {
        std::fprintf(stderr, "%lld ms for a page measured at %lld units, depth %d, tables %d\n",
                     static_cast<long long>(spent), static_cast<long long>(cost.units), cost.depth, cost.tables);
        std::abort();
    }
    return 0;
}
