// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Text on the wire: Windows-1251, one byte per character. Characters the code page lacks go
// out as "?"; every byte that arrives decodes to exactly one character, so a chunk can be
// decoded on its own whatever the cut.
class WireCodec {
public:
    static QByteArray Encode(const QString& text);
    static QString Decode(const QByteArray& bytes);

    // Chat text as it travels: every line break CR LF, whatever the box gave (LF, CR, CR LF,
    // or the paragraph and line separators a rich editor may hold).
    static QString ChatToWire(const QString& text);
};
