// SPDX-License-Identifier: GPL-3.0-or-later
// Pages that would freeze or crash the text engine are refused before it sees them, in
// whatever spelling; pages inside the bounds, the help's own among them, are shown as they are.
#include "help/help_window.h"
#include "help/page_bounds.h"
#include "tests/help/help_page_shapes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBrowser>

namespace {

const QString Refused = QStringLiteral("слишком велика или сложна, чтобы её показать");

QString Shown(HelpWindow& w)
{
    return w.findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"))->toPlainText();
}

}   // namespace

class TestHelpPageBounds : public QObject {
    Q_OBJECT
private slots:
    void shapes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("shown");
        for (const PageShape& shape : HostilePageShapes())
            QTest::newRow(shape.name) << shape.html() << shape.shown;
    }
    void shapes()
    {
        QFETCH(QString, html);
        QFETCH(bool, shown);
        const PageCost cost = MeasurePage(html);
        QVERIFY2(WithinBounds(cost) == shown, qPrintable(QStringLiteral("units %1, depth %2, tables %3, images %4")
                                                             .arg(cost.units)
                                                             .arg(cost.depth)
                                                             .arg(cost.tables)
                                                             .arg(cost.images)));
    }

    // The tree as the engine's parser builds it: implied closes do not add up, stray closing
    // tags close nothing, and what nests in the engine nests here.
    void nestingAsTheParserSeesIt_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("tables");
        QTest::newRow("paragraphs left open") << "<p>a<p>b<p>c" << 2 << 0;
        QTest::newRow("a paragraph closes bold") << "<p><b>a<p><b>b<p><b>c" << 3 << 0;
        QTest::newRow("items left open") << "<ul><li>a<li>b<li>c" << 3 << 0;
        QTest::newRow("stray closing tags") << "<div></span></b><div>x" << 3 << 0;
        QTest::newRow("void elements") << "<div><img src=a><br><hr><meta>x" << 2 << 0;
        QTest::newRow("self-closed") << "<div/><div/><div/>x" << 1 << 0;
        QTest::newRow("a cell makes its table") << "<td>x" << 4 << 1;
        QTest::newRow("a row makes its table") << "<tr><td>x" << 4 << 1;
        QTest::newRow("cells left open") << "<table><tr><td>a<td>b<td>c" << 4 << 1;
        QTest::newRow("a row goes up to its table") << "<table><b><tr><td>x" << 4 << 1;
        QTest::newRow("quoted '>' in a value") << "<div title=\">\"><table title='/>'><tr><td>x" << 5 << 1;
        QTest::newRow("name in quotes") << "<\"table\"><tr><td>x" << 4 << 1;
        QTest::newRow("name with an entity") << "<&#116;able><tr><td>x" << 4 << 1;
        QTest::newRow("comment") << "<!-- <table><tr><td> --><div>x" << 2 << 0;
    }
    void nestingAsTheParserSeesIt()
    {
        QFETCH(QString, html);
        QFETCH(int, depth);
        QFETCH(int, tables);
        const PageCost cost = MeasurePage(html);
        QCOMPARE(cost.depth, depth);
        QCOMPARE(cost.tables, tables);
    }

    // Every page of the game's help is shown, and the same as the engine shows it directly.
    void ownPagesShown()
    {
        HelpWindow w([](const QUrl&) { return true; });
        QVERIFY(w.Load(QStringLiteral(TSIF_HELP_FILE)));
        const QStringList pages = QDir(QStringLiteral(TSIF_HELP_SOURCES)).entryList({QStringLiteral("*.html")});
        QVERIFY(pages.size() >= 5);
        for (const QString& page : pages) {
            w.ShowPage(HelpWindow::PageUrl(page));
            QFile source(QStringLiteral(TSIF_HELP_SOURCES "/") + page);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(source.readAll());
            const PageCost cost = MeasurePage(html);
            QVERIFY2(cost.units * 10 < PageBounds::MaxUnits && cost.depth * 10 < PageBounds::MaxDepth,
                     qPrintable(page));
            QTextDocument direct;
            direct.setHtml(html);
            QCOMPARE(Shown(w), direct.toPlainText());
        }
    }

    // A hostile page in a help file: its plain refusal in the window, at once, and the help
    // goes on.
    void hostilePageInTheWindow()
    {
        HelpWindow w([](const QUrl&) { return true; });
        QVERIFY(w.Load(QStringLiteral(TSIF_HELP_FIXTURE)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ShowPage(HelpWindow::PageUrl(QStringLiteral("hostile.html")));
        QCOMPARE(Shown(w), QStringLiteral("Страница hostile.html ") + Refused + QLatin1Char('.'));
        w.ShowPage(HelpWindow::PageUrl(QStringLiteral("start.html")));
        QVERIFY(Shown(w).contains(QStringLiteral("Ёлка и ежи")));
    }
};

QTEST_MAIN(TestHelpPageBounds)
#include "help_page_bounds_test.moc"
