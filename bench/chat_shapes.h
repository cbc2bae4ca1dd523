// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/net_long_chat.h"

#include <QString>
#include <vector>

// Chat texts of the longest length in the shapes that cost a text box most differently;
// `last` ends each, so that two calls give two different texts.
struct ChatShape {
    const char* name;
    QString text;
};

inline std::vector<ChatShape> ChatShapes(QChar last)
{
    constexpr int Length = 65500;
    const auto fill = [&](const QString& unit) {
        QString t;
        while (t.size() + unit.size() < Length)
            t += unit;
        t += QString(Length - 1 - t.size(), u'ж');
        return t + last;
    };
    QString longLine;
    while (longLine.size() < 4998)
        longLine += QStringLiteral("слово за словом ");
    longLine.truncate(4998);
    return {
        {"Cyrillic lines", LongChat(last)},
        {"one word", fill(QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяabcdefghijklmnopqrstuvwxyz0123456789"))},
        {"one character", QString(Length - 1, u'ж') + last},
        {"only line breaks", QString(QStringLiteral("\r\n")).repeated(Length / 2 - 1) + QStringLiteral("\r") + last},
        {"long lines", fill(longLine + QStringLiteral("\r\n"))},
        {"words, no line break", fill(QStringLiteral("слово за словом "))},
    };
}
