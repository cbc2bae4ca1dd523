// SPDX-License-Identifier: GPL-3.0-or-later
// The help file that the build compiles: a CHM whose directory lists every page written.
#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

namespace {

// Reads the names of a CHM's directory (ITSF header, ITSP directory header, PMGL
// listing chunks). Returns an empty set and sets error on anything malformed.
QSet<QString> ChmNames(const QByteArray& chm, QString& error)
{
    // Out-of-range fields read as 0, which every check below rejects.
    auto field = [&]<typename T>(qsizetype at, T) -> T {
        // mid() returns fewer bytes at the end of the data instead of reading past it, so the size
        // comparison catches a field that is cut short.
        const QByteArray bytes = chm.mid(at, qsizetype(sizeof(T)));
        return bytes.size() == qsizetype(sizeof(T)) ? qFromLittleEndian<T>(bytes.constData()) : T(0);
    };
    // The zero passed here only selects the type to read; its value is not used.
    auto u32 = [&](qsizetype at) { return field(at, quint32()); };
    auto u64 = [&](qsizetype at) { return field(at, quint64()); };
    QSet<QString> names;
    // 0x60 bytes cover the two 64-bit fields read next, the last of which ends at 0x58.
    if (chm.size() < 0x60 || !chm.startsWith("ITSF") || u32(4) != 3) {
        error = QStringLiteral("no ITSF version 3 header");
        return {};
    }
    const quint64 dir = u64(0x48), dirLength = u64(0x50);
    if (dir + dirLength > quint64(chm.size()) || dirLength < 0x54 || chm.mid(qsizetype(dir), 4) != "ITSP") {
        error = QStringLiteral("no ITSP directory");
        return {};
    }
    const quint32 chunkSize = u32(qsizetype(dir) + 0x10);
    const quint32 firstListing = u32(qsizetype(dir) + 0x20), lastListing = u32(qsizetype(dir) + 0x24);
    // The listing chunks follow the directory header, whose own length is stored at 0x08. With a
    // header of 0x54 and chunks of 0x1000, chunk 2 starts 0x2054 bytes after dir.
    const quint64 chunks = dir + u32(qsizetype(dir) + 0x08);
    for (quint32 n = firstListing; n <= lastListing; ++n) {
        const quint64 start = chunks + quint64(n) * chunkSize;
        // A chunk needs 0x14 bytes for its header before any entry. Refusing smaller sizes also
        // makes start advance on each pass, so a damaged last number ends here once a chunk passes
        // the end of the file.
        if (chunkSize < 0x14 || start + chunkSize > quint64(chm.size()) || chm.mid(qsizetype(start), 4) != "PMGL") {
            error = QStringLiteral("bad listing chunk %1").arg(n);
            return {};
        }
        qsizetype at = qsizetype(start) + 0x14;
        // The field at offset 4 counts the unused bytes at the chunk's tail: 0x200 of them in a
        // 0x1000 chunk end the entries at 0xE00.
        const qsizetype end = qsizetype(start + chunkSize - u32(qsizetype(start) + 4));
        auto encint = [&]() {
            quint64 value = 0;
            while (at < end) {
                const quint8 byte = quint8(chm[at++]);
                // Seven bits come from each byte, high part first, and a set top bit means another
                // byte follows: 0x81 0x05 gives (1 << 7) | 5 = 133.
                value = (value << 7) | (byte & 0x7F);
                if (!(byte & 0x80))
                    return value;
            }
            // Running out of bytes gives the largest value, which as a name length fails the check
            // against the space left.
            return ~quint64(0);
        };
        while (at < end) {
            const quint64 length = encint();
            if (length > quint64(end - at)) {
                error = QStringLiteral("bad entry in chunk %1").arg(n);
                return {};
            }
            names << QString::fromUtf8(chm.mid(at, qsizetype(length)));
            at += qsizetype(length);
            // The values are dropped, but reading them moves at to the next entry.
            encint(), encint(), encint();  // section, offset, length
        }
    }
    return names;
}

QStringList ProjectFiles()
{
    // If the project cannot be opened the list stays empty, and the test's check for index.html
    // fails.
    QFile project(QStringLiteral(TSIF_HELP_PROJECT));
    if (!project.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList files;
    bool inFiles = false;
    while (!project.atEnd()) {
        const QString line = QString::fromUtf8(project.readLine()).trimmed();
        // Each section header sets the flag anew, so the section after [FILES] stops the
        // collecting.
        if (line.startsWith(QLatin1Char('[')))
            inFiles = line == QLatin1String("[FILES]");
        else if (inFiles && !line.isEmpty())
            files << line;
    }
    return files;
}

}  // namespace

class TestHelpFile : public QObject {
    Q_OBJECT
private slots:
    void listsEveryPage()
    {
        QFile file(QStringLiteral(TSIF_HELP_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QString error;
        const QSet<QString> names = ChmNames(file.readAll(), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QStringList pages = ProjectFiles();
        // Without this check an empty project list would let the loop pass after testing just the
        // two added names.
        QVERIFY(pages.contains(QStringLiteral("index.html")));
        // Names in the CHM directory start with a slash, those in the project do not.
        for (const QString& page : pages + QStringList{"Tsifrolov.hhc", "Tsifrolov.hhk"})
            QVERIFY2(names.contains(QLatin1Char('/') + page), qPrintable(page));
        QVERIFY(names.contains(QStringLiteral("/#SYSTEM")));
    }

    void readerRejectsDamage()
    {
        QFile file(QStringLiteral(TSIF_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        QString error;
        ChmNames(good.left(0x40), error);
        QVERIFY(!error.isEmpty());
        // ChmNames sets error on failure but does not clear it on success, so an old message would
        // make the second check pass by itself.
        error.clear();
        QByteArray noDirectory = good;
        // Only the first letter of the ITSP signature changes, at the offset the header gives; the
        // size checks still see the original values.
        noDirectory[qsizetype(qFromLittleEndian<quint64>(good.constData() + 0x48))] = 'X';
        ChmNames(noDirectory, error);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHelpFile)
#include "help_file_test.moc"
