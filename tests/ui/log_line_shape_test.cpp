// SPDX-License-Identifier: GPL-3.0-or-later
// The opponent's move log of the real window, fed over the wire, holds exactly the lines
// received, in both orders of the View menu, with the caret where the order puts it. 2 000
// lines are some 40 000 characters, past the 32 767 at which a 16-bit length or a line edit's
// limit would cut the log. What a line costs at any length of the log is the benchmark's.
#include "tests/ui/log_line_cost.h"

#include <QTest>

class LogLineShapeTest : public QObject {
    Q_OBJECT
private slots:
    void logHoldsEveryLine_data();
    void logHoldsEveryLine();
};

void LogLineShapeTest::logHoldsEveryLine_data()
{
    QTest::addColumn<bool>("latestOnTop");
    QTest::newRow("latest at the bottom") << false;
    QTest::newRow("latest on top") << true;
}

void LogLineShapeTest::logHoldsEveryLine()
{
    QFETCH(bool, latestOnTop);
    const LogLineCosts c = MeasureLogLines(latestOnTop, 2000);
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    QCOMPARE(c.text, c.expected);
    QCOMPARE(c.caret, latestOnTop ? 0 : int(c.expected.size()));
    QString shown = c.expected;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(c.shown, shown);
}

QTEST_MAIN(LogLineShapeTest)
#include "log_line_shape_test.moc"
