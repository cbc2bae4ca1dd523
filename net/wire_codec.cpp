// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/wire_codec.h"

#include <QStringDecoder>
#include <array>

namespace {
// The code page as two tables, built once from the system's converter: a chat text of the
// longest length then costs one pass instead of a converter round trip.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, 65536> fromUnicode{};  // 0: not in the code page (but U+0000)

    CodePage()
    {
        for (int b = 0; b < 256; ++b) {
            QStringDecoder decoder("windows-1251");
            const char byte = char(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            // A byte the code page leaves undefined still decodes to one character.
            toUnicode[b] = c.size() == 1 && !decoder.hasError() ? c.at(0).unicode()
                                                                : char16_t(QChar::ReplacementCharacter);
            if (b != 0 && toUnicode[b] != QChar::ReplacementCharacter)
                fromUnicode[toUnicode[b]] = static_cast<unsigned char>(b);
        }
    }
};

const CodePage& Cp1251()
{
    static const CodePage table;
    return table;
}
}

QByteArray WireCodec::Encode(const QString& text)
{
    const CodePage& cp = Cp1251();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one character outside the code page, one "?"
            bytes.append('?');
            continue;
        }
        const unsigned char b = cp.fromUnicode[c];
        bytes.append(b != 0 || c == 0 ? char(b) : '?');
    }
    return bytes;
}

QString WireCodec::Decode(const QByteArray& bytes)
{
    const CodePage& cp = Cp1251();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = cp.toUnicode[static_cast<unsigned char>(bytes.at(i))];
    return text;
}

QString WireCodec::ChatToWire(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out.append(u"\r\n");
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out.append(u"\r\n");
        } else {
            out.append(c);
        }
    }
    return out;
}
