// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_format.h"

#include "base/cp1251.h"

#include <algorithm>
#include <limits>

namespace {

QStringView TrimSpaces(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin] == u' ')
        ++begin;
    while (end > begin && s[end - 1] == u' ')
        --end;
    return s.sliced(begin, end - begin);
}

// A decimal integer is an optional sign and at least one digit, nothing else.
bool SplitInteger(QStringView s, bool& negative, QStringView& digits)
{
    negative = !s.isEmpty() && s.front() == u'-';
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+'))
        s = s.sliced(1);
    if (s.isEmpty() || !std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    digits = s;
    return true;
}

template <typename Int> void SetInteger(QStringView value, Int& field)
{
    bool negative = false;
    QStringView digits;
    if (!SplitInteger(value, negative, digits))
        return;
    const qint64 limit = negative ? -qint64(std::numeric_limits<Int>::min()) : qint64(std::numeric_limits<Int>::max());
    qint64 magnitude = 0;
    for (const QChar c : digits) {
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > limit)
            return;
    }
    field = Int(negative ? -magnitude : magnitude);
}

// Any integer, however long: 0 is false, every other value true.
void SetBoolean(QStringView value, bool& field)
{
    bool negative = false;
    QStringView digits;
    if (SplitInteger(value, negative, digits))
        field = std::any_of(digits.begin(), digits.end(), [](QChar c) { return c != u'0'; });
}

void ApplyKey(QStringView key, QStringView value, SettingsRecord& r)
{
    if (key == u"AppHelpFile")
        r.AppHelpFile = value.toString();
    else if (key == u"SortStep")
        SetBoolean(value, r.SortStep);
    else if (key == u"ValColorMe")
        SetInteger(value, r.ValColorMe);
    else if (key == u"ValColorAdver")
        SetInteger(value, r.ValColorAdver);
    else if (key == u"LocalPortNum")
        SetInteger(value, r.LocalPortNum);
    else if (key == u"TextIPAdver")
        r.TextIPAdver = value.toString();
    else if (key == u"TextLenOfNum")
        r.TextLenOfNum = value.toString();
    else if (key == u"OptionServer")
        SetBoolean(value, r.OptionServer);
}

// Lines end in CR LF as written; a lone LF or CR ends one too, so that a file saved by
// an editor of another system still reads.
class LineReader {
public:
    explicit LineReader(QStringView all) : text(all) {}

    bool Next(QStringView& line)
    {
        if (pos >= text.size())
            return false;
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        line = text.sliced(pos, end - pos);
        pos = end + 1;
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++pos;
        return true;
    }

private:
    QStringView text;
    qsizetype pos = 0;
};

// A value with a line break would split its line and be read back as other keys.
QString OneLine(QString s)
{
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

}   // namespace

QString ProperCase(const QString& name)
{
    QString result;
    result.reserve(name.size());
    bool wordStart = true;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype len =
            (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) ? 2 : 1;
        const QString ch = name.sliced(i, len);
        result += wordStart ? ch.toUpper() : ch.toLower();
        wordStart = name[i] == u' ';
        i += len;
    }
    return result;
}

QString SettingsVersionLine(const QString& properName, int major, int minor)
{
    // Joined, not formatted: a "%1" in the file name must stay as it is.
    return QStringLiteral("Application=") + properName + QStringLiteral(" v") + QString::number(major)
           + QLatin1Char('.') + QString::number(minor);
}

bool ParseSettings(QByteArrayView bytes, const QString& versionLine, SettingsRecord& record)
{
    const QString text = DecodeCp1251(bytes);
    LineReader lines(text);
    QStringView line;
    // Compared as the file would hold it, so that a name outside the code page still
    // matches the line written for it.
    const QString expected = DecodeCp1251(EncodeCp1251(OneLine(versionLine)));
    if (!lines.Next(line) || !lines.Next(line) || line != expected)
        return false;
    while (lines.Next(line)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            ApplyKey(TrimSpaces(line.first(eq)), TrimSpaces(line.sliced(eq + 1)), record);
    }
    return true;
}

QByteArray FormatSettings(const SettingsRecord& r, const QString& versionLine)
{
    const auto boolean = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    const QString lines[] = {
        QStringLiteral("[General]"),
        OneLine(versionLine),
        QStringLiteral("AppHelpFile=") + OneLine(r.AppHelpFile),
        QString(),
        QStringLiteral("[View]"),
        QStringLiteral("SortStep=") + boolean(r.SortStep),
        QStringLiteral("ValColorMe=") + QString::number(r.ValColorMe),
        QStringLiteral("ValColorAdver=") + QString::number(r.ValColorAdver),
        QString(),
        QStringLiteral("[Network]"),
        QStringLiteral("LocalPortNum=") + QString::number(r.LocalPortNum),
        QStringLiteral("TextIPAdver=") + OneLine(r.TextIPAdver),
        QStringLiteral("TextLenOfNum=") + OneLine(r.TextLenOfNum),
        QStringLiteral("OptionServer=") + boolean(r.OptionServer),
    };
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return EncodeCp1251(text);
}
