// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/digit_code.h"

#include <algorithm>

// Reads at most eight characters; a character that is no digit becomes 0 and is counted as one.
// Places past the text also hold 0 but stay out of count.
DigitCode DigitCode::FromString(const QString& number)
{
    DigitCode code;
    const qsizetype len = std::min<qsizetype>(number.size(), qsizetype(code.digit.size()));
    for (qsizetype i = 0; i < len; ++i) {
        const int d = number[i].digitValue();
        const std::uint8_t v = std::uint8_t(d >= 0 && d <= 9 ? d : 0);
        code.digit[std::size_t(i)] = v;
        ++code.count[v];
    }
    return code;
}

// The code does not store its length, so the caller passes it, at most 8.
QString DigitCode::ToString(int length) const
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u'0' + digit[std::size_t(i)]);
    return s;
}
