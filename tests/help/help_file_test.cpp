// SPDX-License-Identifier: GPL-3.0-or-later
// The help file that the build compiles, read back through CHMLib as a viewer reads it:
// every page is in it, and every keyword, contents entry and page title decodes to the
// Russian text of the UTF-8 sources.
#include "help/chm_archive.h"
#include "help/help_content.h"
#include "help/help_index_format.h"
#include "base/cp1251.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <QtEndian>

namespace {

// The directory comes from a compile definition, so the test does not depend on where it is
// started.
const QDir Sources(QStringLiteral(TSIF_HELP_SOURCES));

// A file that cannot be opened reads as an empty string, not as an error. The tests therefore also
// check for known content or a minimum count, or two empty results could agree.
QString Source(const QString& name)
{
    QFile file(Sources.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects the lines under [FILES] in the project file. A line starting with a bracket opens a new
// section and so ends the list; trimming also removes the carriage return of a Windows line
// ending.
QStringList ProjectFiles()
{
    QStringList files;
    bool inFiles = false;
    for (const QString& raw : Source(QStringLiteral("Tsifrolov.hhp")).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inFiles = line == QLatin1String("[FILES]");
        else if (inFiles && !line.isEmpty())
            files << line;
    }
    return files;
}

// Keeps order and duplicates, so comparing two results checks the sequence as well as the names.
QStringList Names(const QList<SitemapEntry>& entries)
{
    QStringList names;
    for (const SitemapEntry& e : entries)
        names << e.name;
    return names;
}

// Latin-1 maps each byte to one character, so the ASCII declaration is found whatever encoding the
// rest is in. The first declaration counts, in lower case to match codePage; without one the
// result is empty and the comparison fails.
QString DeclaredCharset(const QByteArray& bytes)
{
    static const QRegularExpression charset(QStringLiteral("charset=([A-Za-z0-9_-]+)"));
    return charset.match(QString::fromLatin1(bytes)).captured(1).toLower();
}

}   // namespace

// The tests share one open archive. Qt Test runs initTestCase first and skips the other tests if
// it fails, so they can rely on the archive, its header record and its code page.
class TestHelpFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(chm.Open(QStringLiteral(TSIF_HELP_FILE)), TSIF_HELP_FILE);
        // A missing header object is parsed as empty bytes, which gives language 0, so the check
        // on the next line fails instead of the read.
        system = ParseChmSystem(chm.Read(QStringLiteral("/#SYSTEM")).value_or(QByteArray()));
        QCOMPARE(system.lcid, 0x419u);
        codePage = CodePageOfLcid(system.lcid);
        QCOMPARE(codePage, QByteArray("windows-1251"));
    }

    void listsEveryPage()
    {
        const QStringList files = chm.Files();
        const QStringList pages = ProjectFiles();
        QVERIFY(pages.contains(QStringLiteral("index.html")));
        // The contents and index files are added by hand, since they are looked for whether or not
        // the project's file list names them.
        for (const QString& page : pages + QStringList{"Tsifrolov.hhc", "Tsifrolov.hhk"}) {
            // Paths inside the archive begin with a slash, while the project file lists bare
            // names. A listed page must also be readable, which the next check tests.
            QVERIFY2(files.contains(QLatin1Char('/') + page), qPrintable(page));
            QVERIFY2(chm.Read(QLatin1Char('/') + page), qPrintable(page));
        }
        QCOMPARE(QString::fromUtf8(system.defaultTopic), QStringLiteral("index.html"));
        QCOMPARE(QStringDecoder(codePage.constData()).decode(system.title), QStringLiteral("Цифролов"));
    }

    // Pages and sitemaps all declare the code page of the file's language, so that a
    // viewer that goes by the declaration and one that goes by the language agree.
    void oneDeclaredEncoding()
    {
        // Goes through what the archive holds, not the project's list, so a page that got in some
        // other way is checked too.
        for (const QString& f : chm.Files()) {
            if (!f.endsWith(QLatin1String(".html")) && !f.endsWith(QLatin1String(".hhc"))
                && !f.endsWith(QLatin1String(".hhk")))
                continue;
            QCOMPARE(DeclaredCharset(*chm.Read(f)), QString::fromLatin1(codePage));
        }
    }

    // The index is the sitemap itself: a binary keyword index would hold "?" for every
    // Cyrillic letter.
    void keywordsDecode()
    {
        // Reading an object that is not in the archive gives no value, so this passes when there
        // is no binary index.
        QVERIFY(!chm.Read(QStringLiteral("/$WWKeywordLinks/BTree")));
        for (const QString& sitemap : {QStringLiteral("Tsifrolov.hhk"), QStringLiteral("Tsifrolov.hhc")}) {
            // The built file is decoded by its code page and the source is read as UTF-8; equal
            // lists mean that compiling lost no letter.
            const QList<SitemapEntry> built =
                ParseSitemap(DecodeHelpText(*chm.Read(QLatin1Char('/') + sitemap), codePage));
            const QList<SitemapEntry> source = ParseSitemap(Source(sitemap));
            // Guards against an unreadable source, whose empty list would otherwise match an empty
            // built one.
            QVERIFY(source.size() > 5);
            QCOMPARE(Names(built), Names(source));
            // The names were compared just above, and a failed comparison leaves the test, so both
            // lists have the same length here.
            for (qsizetype i = 0; i < built.size(); ++i)
                QCOMPARE(built[i].locals, source[i].locals);
        }
        const QStringList keywords = Names(ParseSitemap(Source(QStringLiteral("Tsifrolov.hhk"))));
        for (const char* k : {"Игра по сети", "Журнал ходов", "Ничья", "Чат"})
            QVERIFY2(keywords.contains(QString::fromUtf8(k)), k);
    }

    // Each page's own title, and the titles the search lists (#TOPICS into #STRINGS).
    void titlesDecode()
    {
        QSet<QString> sourceTitles;
        for (const QString& page : ProjectFiles()) {
            if (!page.endsWith(QLatin1String(".html")))
                continue;
            const QString title = PageTitle(Source(page));
            // Requires a Cyrillic letter, which also rejects the empty title that a missing source
            // or an unclosed tag gives.
            QVERIFY2(title.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(page));
            QCOMPARE(PageTitle(DecodeHelpText(*chm.Read(QLatin1Char('/') + page), codePage)), title);
            sourceTitles << title;
        }

        const QByteArray topics = chm.Read(QStringLiteral("/#TOPICS")).value_or(QByteArray());
        const QByteArray strings = chm.Read(QStringLiteral("/#STRINGS")).value_or(QByteArray());
        QSet<QString> searchTitles;
        // Walks 16-byte entries; the four bytes at offset 4 of an entry say where its title starts
        // in the strings. The third entry begins at 32, so its title offset is read at 36. A
        // shorter remainder at the end is not read.
        for (qsizetype at = 0; at + 16 <= topics.size(); at += 16) {
            const quint32 offset = qFromLittleEndian<quint32>(topics.constData() + at + 4);
            // This value marks a topic without a title, so it must be skipped before the range
            // check, which it would fail.
            if (offset == 0xFFFFFFFF)
                continue;
            QVERIFY(offset < quint32(strings.size()));
            const QByteArray raw = strings.mid(offset, strings.indexOf('\0', offset) - offset);
            searchTitles << QStringDecoder(codePage.constData()).decode(raw);
        }
        // Compared as sets, in both directions: a source title missing from the search list fails,
        // and so does a listed title that no source page has.
        QCOMPARE(searchTitles, sourceTitles);
    }

    // The player is addressed politely, with the capital, on every page as in the window.
    void politeAddressCapitalised()
    {
        // The case-sensitive pattern lets "Вы" pass and catches "вы". The look-around on both
        // sides demands a whole word, so "выход" is not caught.
        static const QRegularExpression lower(QStringLiteral("(?<!\\p{L})(ваш\\p{L}*|вам|вас|вы)(?!\\p{L})"));
        int pages = 0;
        for (const QString& page : ProjectFiles()) {
            if (!page.endsWith(QLatin1String(".html")))
                continue;
            ++pages;
            const QString text = PageText(DecodeHelpText(*chm.Read(QLatin1Char('/') + page), codePage));
            const QRegularExpressionMatch found = lower.match(text);
            QVERIFY2(!found.hasMatch(), qPrintable(page + QLatin1String(": ") + found.captured()));
        }
        // Without this count an empty project list would pass, as the loop would have checked
        // nothing.
        QVERIFY(pages > 3);
    }

    // The file's own full-text index, the one other help viewers search: the Russian words
    // in Windows-1251, each leading to exactly the pages whose title or text holds it.
    void fullTextIndex()
    {
        const QByteArray index = chm.Read(QStringLiteral("/$FIftiMain")).value_or(QByteArray());
        // Checked before the code page is read from inside the header on the next line.
        QVERIFY(index.size() > HelpIndex::HeaderSize);
        QCOMPARE(qFromLittleEndian<quint32>(index.constData() + HelpIndex::CodePageAt), 1251u);
        const QMap<QByteArray, QList<int>> words = ReadHelpIndex(index);
        // The position of a page in this list is its topic number, which is what the index stores
        // for a word.
        const QList<QString> pages = HelpTopicPages(chm.Read(QStringLiteral("/#TOPICS")).value_or(QByteArray()),
                                                    chm.Read(QStringLiteral("/#URLTBL")).value_or(QByteArray()),
                                                    chm.Read(QStringLiteral("/#URLSTR")).value_or(QByteArray()));
        QVERIFY(pages.contains(QStringLiteral("network.html")));
        for (const char* w : {"порт", "ничья", "чат", "настройки", "localportnum"}) {
            const QString word = QString::fromUtf8(w);
            // The Unicode option makes \w cover Cyrillic letters. Without it the word "порт" would
            // also be found at the start of "порты", and more pages would be expected than the
            // index rightly gives.
            const QRegularExpression whole(QStringLiteral("(?<!\\w)") + word + QStringLiteral("(?!\\w)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
            // The expected pages come from searching title and text directly, independently of the
            // index.
            QSet<QString> holding;
            for (const QString& page : pages) {
                const QString html = DecodeHelpText(*chm.Read(QLatin1Char('/') + page), codePage);
                if ((PageTitle(html) + QLatin1Char(' ') + PageText(html)).toLower().contains(whole))
                    holding << page;
            }
            QSet<QString> found;
            // The key is the word in Windows-1251 and lower case, as written in the list above. A
            // word the index lacks gives no topics, so the comparison below fails.
            for (int topic : words.value(EncodeCp1251(word)))
                found << pages.value(topic);
            // The word must occur on some page, or two empty sets would count as agreement.
            QVERIFY2(!holding.isEmpty(), w);
            QCOMPARE(found, holding);
        }
    }

private:
    // Filled once in initTestCase and used by the tests after it.
    ChmArchive chm;
    ChmSystemInfo system;
    QByteArray codePage;
};

QTEST_GUILESS_MAIN(TestHelpFile)
#include "help_file_test.moc"
