// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/whole_number.h"

#include <cmath>
#include <limits>

namespace {
// Reads a 16-bit whole number out of loosely typed text in two passes. WholeNumberRun measures how
// much of the start can belong to a number; ReadWholeNumber rebuilds that stretch without its
// blanks, has QString parse it, then rounds and clamps the value.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
}

qsizetype WholeNumberRun(QStringView s, bool& open)
{
    bool digits = false, point = false, exponent = false;
    QChar last;
    qsizetype i = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (IsBlank(c))
            continue;
        if (IsDigit(c))
            digits = true;
        else if ((c == u'+' || c == u'-') && (last.isNull() || last == u'e'))
            ;
        else if (c == u'.' && !point && !exponent)
            point = true;
        else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            exponent = true;
            // Each exponent letter is remembered as a small "e", which the sign test above looks
            // for: the minus in "1D-3" is taken only because of this.
            last = u'e';
            continue;
        } else
            break;
        last = c;
    }
    // Empty text, blanks, a lone sign or a lone point leave it open; "1e" does not, as it has a
    // digit.
    open = i == s.size() && !digits;
    return i;
}

qint16 ReadWholeNumber(QStringView text)
{
    bool open = false;
    const QStringView run = text.left(WholeNumberRun(text, open));
    QString number;
    bool digits = false, exponent = false;
    for (QChar c : run) {
        if (IsBlank(c))
            continue;
        if (IsDigit(c)) {
            if (!exponent)
                digits = true;
            number.append(c);
        } else if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
            exponent = true;
            number.append(u'e');
        } else {
            number.append(c);
        }
    }
    while (!number.isEmpty() && !number.back().isDigit() && number.back() != u'.')
        number.chop(1);   // a trailing sign or "e" has no digits to go with
    bool ok = false;
    const double value = digits ? number.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value))
        return digits && std::isinf(value) ? std::numeric_limits<qint16>::max() : 0;
    const double rounded = std::nearbyint(value);   // the default mode rounds a half to even
    // Clamped after rounding: 32767.5 becomes 32768, which a cast to qint16 could not hold.
    if (rounded > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (rounded < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(rounded);
}
