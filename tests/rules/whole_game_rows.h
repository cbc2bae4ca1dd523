// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtTest>

// Rows of a test of whole games against a computer: each length, how many games, and the
// most guesses any of them may take.
inline void AddWholeGameRows()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("games");
    QTest::addColumn<int>("bound");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("%d digits", n) << n << (n <= 3 ? 30 : n <= 6 ? 6 : 3) << (n <= 2 ? 10 : 14);
}
