// SPDX-License-Identifier: GPL-3.0-or-later
// The window's default button as a screen reader learns of it: one notice a change,
// naming the button that gave up the mark and the one that took it.
#include "ui/default_buttons.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class DefaultButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void changesAreToldOnce();
};

void DefaultButtonsTest::changesAreToldOnce()
{
    QWidget window;
    auto* start = new QPushButton(&window);
    auto* enter = new QPushButton(&window);
    DefaultButtons buttons;
    QSignalSpy told(&buttons, &DefaultButtons::DefaultChanged);

    struct Step {
        QPushButton* set;
        QPushButton* old;   // nullptr with told false: nothing is told
        bool told;
    };
    const Step steps[] = {
        {start, nullptr, true}, {start, nullptr, false},   // the same button again
        {enter, start, true},   {nullptr, enter, true},  {nullptr, nullptr, false},
    };
    for (const Step& step : steps) {
        told.clear();
        buttons.SetDefault(step.set);
        QCOMPARE(buttons.Default(), step.set);
        QCOMPARE(start->isDefault(), step.set == start);
        QCOMPARE(enter->isDefault(), step.set == enter);
        QCOMPARE(told.size(), step.told ? 1 : 0);
        if (step.told) {
            QCOMPARE(told[0][0].value<QPushButton*>(), step.old);
            QCOMPARE(told[0][1].value<QPushButton*>(), step.set);
        }
    }
}

QTEST_MAIN(DefaultButtonsTest)
#include "default_buttons_test.moc"
