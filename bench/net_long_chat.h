// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A chat text of the longest length, Cyrillic lines with CR LF between them.
inline QString LongChat(QChar last)
{
    const QString line = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. 0123");
    QString text;
    while (text.size() + line.size() + 2 < 65500)
        text += line + QStringLiteral("\r\n");
    text += QString(65499 - text.size(), u'ж');
    text += last;
    return text;
}
