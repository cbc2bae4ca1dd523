// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/wire_codec.h"

#include "base/cp1251.h"

// The same table as the settings file's: the wire must not depend on a converter the
// system's Qt may lack.
QByteArray WireCodec::Encode(const QString& text)
{
    return EncodeCp1251(text);
}

QString WireCodec::Decode(const QByteArray& bytes)
{
    return DecodeCp1251(bytes);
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
