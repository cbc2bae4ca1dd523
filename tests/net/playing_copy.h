// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window copy with the player's own steps, for the test suites (they use test macros).

#include "tests/net/window_copy.h"
#include "ui/digit_line_edit.h"

#include <QTest>

struct PlayingCopy : WindowCopy {
    using WindowCopy::WindowCopy;
    void HideNumber(const QString& number)
    {
        QTest::keyClicks(Get<DigitLineEdit>("TextGameNew"), number);
        Get<QPushButton>("CommandGameNew")->click();
    }
    void Guess(const QString& guess)
    {
        QVERIFY2(Get<QPushButton>("CommandSet")->isEnabled(), qPrintable(Status()));
        QTest::keyClicks(Get<DigitLineEdit>("TextSetNum"), guess);
        QTest::keyClick(Get<DigitLineEdit>("TextSetNum"), Qt::Key_Return);
    }
};
