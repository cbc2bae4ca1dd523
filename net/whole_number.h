// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// A number as the set-up reads it, in the set-up's box and after CCC on the wire: blanks
// anywhere are skipped, a sign at the start or after the exponent, digits, one point, one
// exponent ("e", "E", "d" or "D") after a digit; reading stops at the first character that
// cannot continue the number.

// The length of the number's run at the start of s; `open` tells whether the run reaches the
// end of s with no digit yet (more may be on its way).
qsizetype WholeNumberRun(QStringView s, bool& open);

// The run's value rounded to the nearest whole number, a half going to the even neighbour;
// no number at all is 0, and a value beyond 16 bits is clamped, which keeps it out of 1..8.
qint16 ReadWholeNumber(QStringView text);
