#include "net/wire_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr char kCodePage[] = "windows-1251";
}

QByteArray WireCodec::Encode(const QString& text)
{
    // The encoder's replacement for an unknown character is "?" already; a fresh encoder per
    // call keeps no state between messages.
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || bytes.size() != text.size()) {
        // Surrogate pairs turn into one "?" each; fall back to a character-by-character pass so
        // that no text is lost beyond the characters the code page lacks.
        bytes.clear();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            QStringEncoder one(kCodePage);
            const QByteArray b = one.encode(QStringView(&c, 1));
            bytes.append(b.size() == 1 && !one.hasError() ? b.at(0) : '?');
        }
    }
    return bytes;
}

QString WireCodec::Decode(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    QString text = decoder.decode(bytes);
    if (text.size() != bytes.size()) {
        // Keeps the one-character-per-byte rule even for a byte the code page leaves undefined.
        text.clear();
        text.reserve(bytes.size());
        for (char b : bytes) {
            QStringDecoder one(kCodePage);
            const QString c = one.decode(QByteArrayView(&b, 1));
            text.append(c.size() == 1 ? c.at(0) : QChar::ReplacementCharacter);
        }
    }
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
