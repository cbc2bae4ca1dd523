// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a help file, read the way the help window reads one: through the
// reader process (CHMLib under the sanitizers) and its stream, then the header record, the
// sitemaps and the pages. The same bytes also go straight into the stream parser. The
// reader may crash or be stopped; this process may not, and it must be done in bounded time.
#include "help/chm_archive.h"
#include "help/chm_stream.h"
#include "help/chm_stream_format.h"
#include "help/help_content.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

QString helpFile;

}   // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The archive finds its reader beside the executable.
    static QCoreApplication app(*argc, *argv);
    const QString shm = QStringLiteral("/dev/shm");
    helpFile = (QDir(shm).exists() ? shm : QDir::tempPath()) + QStringLiteral("/tsif-fuzz-help-%1.chm").arg(::getpid());
    std::atexit([] { QFile::remove(helpFile); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const ChmObjects parsed = ParseChmStream(bytes);
    if (parsed.paths.size() != parsed.data.size())
        std::abort();
    for (const QByteArray& d : parsed.data)
        if (d.size() > qsizetype(ChmStream::MaxObject))
            std::abort();

    {
        QFile file(helpFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes.data(), bytes.size()) != bytes.size())
            std::abort();
    }
    QElapsedTimer timer;
    timer.start();
    ChmArchive archive;
    if (!archive.Open(helpFile))
        return 0;
    if (timer.elapsed() > ChmArchive::TimeLimitMs + 1000)
        std::abort();
    const ChmSystemInfo system = ParseChmSystem(archive.Read(QStringLiteral("/#SYSTEM")).value_or(QByteArray()));
    const QByteArray codePage = CodePageOfLcid(system.lcid);
    for (const QString& path : archive.Files()) {
        const std::optional<QByteArray> object = archive.Read(path);
        if (!object || object->size() > ChmArchive::MaxObjectSize)
            std::abort();
        const QString text = DecodeHelpText(*object, codePage);
        if (path.endsWith(QLatin1String(".hhc")) || path.endsWith(QLatin1String(".hhk")))
            ParseSitemap(text);
        else
            PageText(text);
    }
    return 0;
}
