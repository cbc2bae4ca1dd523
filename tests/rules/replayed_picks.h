// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replays the computer's picks as digits: a draw for a digit of its number
// returns the next digit, a draw for a pool position returns where the next
// digit stands in the pool. Every range asked for is recorded.

#include "rules/computer_opponent.h"
#include "rules/scoring.h"

#include <QList>
#include <QPair>
#include <QString>

class ReplayedPicks {
public:
    ReplayedPicks(const ComputerOpponent& computer, const QString& digits) : computer_(computer), digits_(digits)
    {
        SetRandomSource([this](qint16 low, qint16 high) { return next(low, high); });
    }
    ~ReplayedPicks() { SetRandomSource({}); }
    ReplayedPicks(const ReplayedPicks&) = delete;
    ReplayedPicks& operator=(const ReplayedPicks&) = delete;

    QList<QPair<qint16, qint16>> ranges;
    bool exhausted() const { return used_ == digits_.size(); }

private:
    qint16 next(qint16 low, qint16 high)
    {
        ranges.append({low, high});
        if (high < low)
            return low;   // what the real generator gives for an empty range
        const QChar digit = used_ < digits_.size() ? digits_[used_++] : QChar(u'?');
        if (low == 0 && high == 9)
            return static_cast<qint16>(digit.digitValue());
        return static_cast<qint16>(computer_.Pool().indexOf(digit) + 1);
    }

    const ComputerOpponent& computer_;
    QString digits_;
    qsizetype used_ = 0;
};
