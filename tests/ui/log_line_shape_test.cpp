// SPDX-License-Identifier: GPL-3.0-or-later
// A move-log line costs the same at line 100 and at line 32 000, in both orders of the View
// menu: a shape check of the real window, not a timed test. Copying or walking the whole
// log per line makes the last line cost hundreds of times the first.
#include "tests/ui/log_line_cost.h"

#include <QTest>

class LogLineShapeTest : public QObject {
    Q_OBJECT
private slots:
    void lastLineCostsAsTheFirst_data();
    void lastLineCostsAsTheFirst();
};

void LogLineShapeTest::lastLineCostsAsTheFirst_data()
{
    QTest::addColumn<bool>("latestOnTop");
    QTest::newRow("latest at the bottom") << false;
    QTest::newRow("latest on top") << true;
}

void LogLineShapeTest::lastLineCostsAsTheFirst()
{
    QFETCH(bool, latestOnTop);
    // The ratio of medians, again up to twice: a busy shared machine may slow one stretch.
    double ratio = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        WindowCopy copy(true, FreeLoopbackPort());
        const LogLineCosts c = MeasureLogLines(copy, latestOnTop, {100, 32000});
        QCOMPARE(c.text, c.expected);
        QCOMPARE(c.caret, latestOnTop ? 0 : int(c.expected.size()));
        QString shown = c.expected;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(copy.Get<MultiLineTextBox>("TextFromAdver")->toPlainText(), shown);
        ratio = c.ns[1] / c.ns[0];
        if (ratio <= 4)
            break;
    }
    QVERIFY2(ratio <= 4, qPrintable(QStringLiteral("line 32000 costs %1 times line 100").arg(ratio)));
}

QTEST_MAIN(LogLineShapeTest)
#include "log_line_shape_test.moc"
