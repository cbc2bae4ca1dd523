// SPDX-License-Identifier: GPL-3.0-or-later
// What the help window makes of a help file's bytes: header record, sitemaps, page
// texts and the word search, on well-formed and on broken input.
#include "help/help_content.h"

#include <QTest>
#include <QtEndian>

namespace {

// Builds one record in the layout ParseChmSystem is given here: a two-byte code, a two-byte
// length, both little-endian, then the data. Record(99, "x") comes out as 63 00 01 00 78. The
// length is cut to 16 bits, so data of 65536 bytes or more would get a length that does not match
// it.
QByteArray Record(quint16 code, const QByteArray& data)
{
    QByteArray r(4, '\0');
    qToLittleEndian<quint16>(code, r.data());
    qToLittleEndian<quint16>(quint16(data.size()), r.data() + 2);
    return r + data;
}

// Flattens a parsed sitemap into one string, depth:name=locals with a bar between entries, so that
// a row can state its whole expected result as text. The name and the locals go in through one arg
// call, so a percent sign with a digit inside a name is not taken for a place marker. No entries
// give an empty string.
QString Entries(const QList<SitemapEntry>& entries)
{
    QStringList out;
    for (const SitemapEntry& e : entries)
        out << QStringLiteral("%1:%2=%3").arg(e.depth).arg(e.name, e.locals.join(QLatin1Char(',')));
    return out.join(QLatin1Char('|'));
}

}   // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once per row, taking its columns with QFETCH.
class TestHelpContent : public QObject {
    Q_OBJECT
private slots:
    void systemRecord()
    {
        QByteArray lcid(4, '\0');
        qToLittleEndian<quint32>(0x419, lcid.data());
        // The four leading bytes are given with an explicit length because a conversion from a
        // plain literal stops at the first zero byte. Code 99 has no expected result below; it
        // checks that an extra record does not disturb the others.
        const QByteArray good = QByteArray("\x03\0\0\0", 4) + Record(0, "a.hhc\0") + Record(2, "index.html\0")
                                + Record(3, "\xD6\xE8\xF4\0") + Record(4, lcid + QByteArray(8, '\0')) + Record(99, "x");
        ChmSystemInfo info = ParseChmSystem(good);
        QCOMPARE(info.contentsFile, QByteArray("a.hhc"));
        QCOMPARE(info.defaultTopic, QByteArray("index.html"));
        QCOMPARE(info.title, QByteArray("\xD6\xE8\xF4"));
        QCOMPARE(info.lcid, 0x419u);
        QCOMPARE(CodePageOfLcid(info.lcid), QByteArray("windows-1251"));
        QCOMPARE(CodePageOfLcid(0x409), QByteArray("windows-1252"));

        // A record running past the end stops the reading; what came before stays.
        QByteArray cut = QByteArray("\x03\0\0\0", 4) + Record(2, "index.html\0") + Record(3, "title");
        // The last record still declares five bytes for "title" but only "tit" is left, so its
        // length points two bytes past the end.
        cut.chop(2);
        info = ParseChmSystem(cut);
        QCOMPARE(info.defaultTopic, QByteArray("index.html"));
        QVERIFY(info.title.isEmpty());
        // Tries the good input cut at each length from nothing to one byte short, which puts the
        // end inside record heads as well as inside data. Nothing is compared: the loop is there
        // to show up a crash or a hang.
        for (qsizetype n = 0; n < good.size(); ++n)
            ParseChmSystem(good.left(n));
        QCOMPARE(ParseChmSystem(QByteArray()).lcid, 0u);
    }

    // The rows fix the order of choice: a byte-order mark or a known declared charset wins over
    // the fallback, and the fallback serves when nothing usable is declared. In the rows where one
    // encoding must win, the fallback differs from it, so a wrong choice changes the text.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("fallback");
        QTest::addColumn<QString>("text");
        const QByteArray cyr1251("\xD7\xE0\xF2");   // Чат
        QTest::newRow("declared 1251") << QByteArray("<meta content=\"text/html; charset=windows-1251\">") + cyr1251
                                       << QByteArray("UTF-8")
                                       << QStringLiteral("<meta content=\"text/html; charset=windows-1251\">Чат");
        // The three letters are six bytes in UTF-8, so reading them by the fallback would give six
        // wrong characters.
        QTest::newRow("declared utf-8 in a 1251 file")
            << QByteArray("<meta charset='UTF-8'>") + QStringLiteral("Чат").toUtf8() << QByteArray("windows-1251")
            << QStringLiteral("<meta charset='UTF-8'>Чат");
        QTest::newRow("nothing declared") << cyr1251 << QByteArray("windows-1251") << QStringLiteral("Чат");
        QTest::newRow("unknown charset") << QByteArray("charset=no-such-thing ") + cyr1251 << QByteArray("windows-1251")
                                         << QStringLiteral("charset=no-such-thing Чат");
        // The mark decides the encoding and does not appear in the decoded text.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Чат").toUtf8()
                                         << QByteArray("windows-1251") << QStringLiteral("Чат");
        QTest::newRow("empty") << QByteArray() << QByteArray("windows-1251") << QString();
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, fallback);
        QFETCH(QString, text);
        QCOMPARE(DecodeHelpText(bytes, fallback), text);
    }

    void sitemaps_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("entries");
        // Depth counts the lists open around an entry, less one: the outer list gives 0, the inner
        // one 1, and closing the inner list brings the third entry back to 0.
        QTest::newRow("nested, as a compiler writes it")
            << "<UL><LI> <OBJECT type=\"text/sitemap\">\n\t<param name=\"Name\" value=\"Игра\">\n\t<param "
               "name=\"Local\" value=\"a.html\">\n\t</OBJECT>"
               "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Сеть\"><param name=\"Local\" "
               "value=\"b.html#x\"></OBJECT></UL>"
               "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Чат\"><param name=\"Local\" "
               "value=\"c.html\"></OBJECT></UL>"
            << "0:Игра=a.html|1:Сеть=b.html#x|0:Чат=c.html";
        // An object of another type and one inside a comment give no entry. A heading without a
        // Local stays, with an empty list of pages, and unquoted attribute values are read too.
        QTest::newRow("other objects, comments, a heading without a page")
            << "<object type=\"text/site properties\"><param name=\"Name\" value=\"No\"></object><!-- <object "
               "type=\"text/sitemap\"> -->"
               "<ul><li><object type='text/sitemap'><param name=Name value=Heading></object></ul>"
            << "0:Heading=";
        // The first Name of an object is the one kept; a later Name does not replace it, while
        // each Local is added to the pages.
        QTest::newRow("a keyword of two pages, entities")
            << "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"a &amp; b &#1095;\"><param "
               "name=\"Local\" value=\"x.html\">"
               "<param name=\"Name\" value=\"X\"><param name=\"Local\" value=\"y.html\"></object></ul>"
            << "0:a & b ч=x.html,y.html";
        // The two stray closings must not take the depth below zero: the two lists opened after
        // them still put the entry at depth 1. The second object breaks off inside a tag and gives
        // nothing.
        QTest::newRow("broken: unclosed lists and tags, stray closings")
            << "</ul></ul><ul><ul><li><object type=\"text/sitemap\"><param name=\"Name\" "
               "value=\"Deep\"></object><object type=\"text/sitemap\"><param name=\"Name"
            << "1:Deep=";
        QTest::newRow("no name, empty name")
            << "<object type=\"text/sitemap\"><param name=\"Local\" value=\"x.html\"></object>"
               "<object type=\"text/sitemap\"><param name=\"Name\" value=\"\"></object>"
            << "";
        // A hundred open lists must report MaxSitemapDepth, not 99.
        QTest::newRow("deeper than the cap")
            << QStringLiteral("<ul>").repeated(100)
                   + "<object type=\"text/sitemap\"><param name=\"Name\" value=\"D\"></object>"
            << QStringLiteral("%1:D=").arg(MaxSitemapDepth);
    }
    void sitemaps()
    {
        QFETCH(QString, html);
        QFETCH(QString, entries);
        QCOMPARE(Entries(ParseSitemap(html)), entries);
    }

    void pageTitleAndText()
    {
        const QString html = QStringLiteral(
            "<html><head><title>\n Файл &laquo;настроек&raquo; &amp; ключи </title><style>p{color:red}</style>"
            "<script>var x = '<b>';</script></head><body><h1>Ключи</h1><p>LocalPortNum&nbsp;=&#32;183 &unknown;</p>"
            "<!-- скрыто --></body></html>");
        // White space at the ends is dropped, and an entity the decoder does not replace, such as
        // laquo here, stays as written.
        QCOMPARE(PageTitle(html), QStringLiteral("Файл &laquo;настроек&raquo; & ключи"));
        // Title, style, script and comment contribute nothing to the page text, even though the
        // script holds something that looks like a tag.
        const QString text = PageText(html);
        // The no-break space counts as a space.
        QCOMPARE(text, QStringLiteral("Ключи LocalPortNum = 183 &unknown;"));
        // A title counts neither after the body has begun nor without its closing tag.
        QCOMPARE(PageTitle(QStringLiteral("<body><title>late</title>")), QString());
        QCOMPARE(PageTitle(QStringLiteral("<title>unclosed")), QString());
        QCOMPARE(PageText(QStringLiteral("a <b")), QStringLiteral("a <b"));
        // Zero, a value above 0x10FFFF and a lone surrogate are not characters, so these
        // references stay as they were spelled; 65 becomes A.
        QCOMPARE(DecodeEntities(QStringLiteral("&#0; &#x110000; &#xD800; &#65;")),
                 QStringLiteral("&#0; &#x110000; &#xD800; A"));
    }

    // The numbers are positions in the list that search() builds, in the expected order of rank.
    // For the first row, page 0 has the query's letters inside "Начать", which does not begin with
    // them, so page 1 alone is found.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("word start, not inside a word") << "чат" << QList<int>{1};
        QTest::newRow("case and ё") << "ЁЛК" << QList<int>{3, 0, 2};
        QTest::newRow("every word") << "ёлка чат" << QList<int>{};
        // Page 2 has three words that begin this way and page 0 has one, so page 2 leads.
        QTest::newRow("more hits first") << "игр" << QList<int>{2, 0};
        // Page 0 has the word twice in its text and page 3 once, yet page 3 leads because the word
        // is also its title.
        QTest::newRow("title first") << "ёлки" << QList<int>{3, 0};
        QTest::newRow("no words") << " ,.; " << QList<int>{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, found);
        QList<SearchablePage> pages;
        // These three pages have no title, so their rank comes from the text alone. The text is
        // folded beforehand, while the query is handed to SearchPages as typed.
        for (const char* text : {"Начать игру у ёлки ёлки", "Чате и чат", "Елка: игра, игры, игрок"})
            pages.append({QString(), QString(), FoldForSearch(QString::fromUtf8(text))});
        pages.append({QString(), QStringLiteral("Ёлки"), FoldForSearch(QStringLiteral("Ёлки"))});
        QCOMPARE(SearchPages(pages, query), found);
    }
};

// Supplies a main with a QCoreApplication and no window system. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHelpContent)
#include "help_content_test.moc"
