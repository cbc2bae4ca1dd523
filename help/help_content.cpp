// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_content.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace {

// The bytes before the first NUL, or all of them when there is none.
QByteArray CString(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Attributes of one tag's inside (after its name): name=value, name='value', name="value"
// or a bare name. Names come back in lower case.
QList<std::pair<QString, QString>> TagAttributes(QStringView inside)
{
    QList<std::pair<QString, QString>> attrs;
    qsizetype i = 0;
    const qsizetype n = inside.size();
    while (i < n) {
        // A slash between attributes counts as space, so the one that closes <br/> gives no
        // attribute.
        while (i < n && (inside[i].isSpace() || inside[i] == QLatin1Char('/')))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !inside[i].isSpace() && inside[i] != QLatin1Char('=') && inside[i] != QLatin1Char('/'))
            ++i;
        const QString name = inside.mid(nameStart, i - nameStart).toString().toLower();
        while (i < n && inside[i].isSpace())
            ++i;
        QString value;
        if (i < n && inside[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && inside[i].isSpace())
                ++i;
            if (i < n && (inside[i] == QLatin1Char('"') || inside[i] == QLatin1Char('\''))) {
                const QChar quote = inside[i++];
                const qsizetype start = i;
                while (i < n && inside[i] != quote)
                    ++i;
                value = inside.mid(start, i - start).toString();
                if (i < n)
                    ++i;
            } else {
                const qsizetype start = i;
                while (i < n && !inside[i].isSpace())
                    ++i;
                value = inside.mid(start, i - start).toString();
            }
        }
        // A stray "=" gives an empty name and is dropped with its value. The else branch makes
        // sure that i moves on even when nothing was taken, or the loop could not end.
        if (!name.isEmpty())
            attrs.append({name, DecodeEntities(value)});
        else if (i == nameStart)
            ++i;
    }
    return attrs;
}

// Keys were put in lower case by TagAttributes, so name must be in lower case to match. The first
// of several equal names wins, and a missing one gives a null string.
QString Attribute(const QList<std::pair<QString, QString>>& attrs, QLatin1StringView name)
{
    for (const auto& [key, value] : attrs)
        if (key == name)
            return value;
    return QString();
}

// Calls tag(nameInLowerCase, inside, start, end) for every tag of html, in order, a
// comment as "!--"; a false return stops the walk.
template <class F> void ForEachTag(const QString& html, F tag)
{
    qsizetype i = 0;
    const qsizetype n = html.size();
    while ((i = html.indexOf(QLatin1Char('<'), i)) >= 0) {
        // Comments are tested for before ordinary tags, because a ">" within one must not end it,
        // and tags within one must not reach the callback.
        if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0 || !tag(QStringLiteral("!--"), QStringView(), i, end + 3))
                return;
            i = end + 3;
            continue;
        }
        const qsizetype end = html.indexOf(QLatin1Char('>'), i + 1);
        if (end < 0)
            return;
        qsizetype nameEnd = i + 1;
        // The slash stays in the name: </ul> comes to the callback as "/ul", which is how the
        // parsers below tell a closing tag from an opening one.
        if (nameEnd < n && html[nameEnd] == QLatin1Char('/'))
            ++nameEnd;
        while (nameEnd < end && (html[nameEnd].isLetterOrNumber() || html[nameEnd] == QLatin1Char('!')))
            ++nameEnd;
        const QString name = html.mid(i + 1, nameEnd - i - 1).toLower();
        if (!tag(name, QStringView(html).mid(nameEnd, end - nameEnd), i, end + 1))
            return;
        i = end + 1;
    }
}

QString CollapseSpaces(const QString& text)
{
    return text.simplified();
}

}   // namespace

ChmSystemInfo ParseChmSystem(const QByteArray& record)
{
    // A version word, then records of a 16-bit code, a 16-bit length and that many bytes.
    ChmSystemInfo info;
    // Reads two bytes without a check, so the caller must know they are there; the loop condition,
    // four bytes left, covers both calls. The casts to uchar keep bytes from 0x80 up from turning
    // negative.
    const auto u16 = [&](qsizetype at) { return quint16(uchar(record[at]) | uchar(record[at + 1]) << 8); };
    qsizetype at = 4;
    while (at + 4 <= record.size()) {
        const quint16 code = u16(at);
        const quint16 length = u16(at + 2);
        at += 4;
        // A record that claims more bytes than are left ends the parse; the fields read before it
        // are kept.
        if (length > record.size() - at)
            break;
        const QByteArray data = record.mid(at, length);
        // The step past the data comes before the switch, so a code without a case is skipped by
        // its length. For example, 04 00 04 00 19 04 00 00 is code 4 with 4 bytes of data, and
        // gives lcid 0x0419.
        at += length;
        switch (code) {
        case 0: info.contentsFile = CString(data); break;
        case 1: info.indexFile = CString(data); break;
        case 2: info.defaultTopic = CString(data); break;
        case 3: info.title = CString(data); break;
        case 4:
            if (data.size() >= 4)
                info.lcid = qFromLittleEndian<quint32>(data.left(4).constData());
            break;
        default: break;
        }
    }
    return info;
}

QByteArray CodePageOfLcid(quint32 lcid)
{
    // The low ten bits of a language identifier are the primary language and the bits above them
    // the regional variant: 0x0419 gives 0x19 and so windows-1251. An absent lcid, 0, falls to the
    // default.
    const quint32 primary = lcid & 0x3FF;
    switch (primary) {
    case 0x19:
    case 0x22:
    case 0x23:
    case 0x02:
    case 0x2F:
    case 0x3F:
    case 0x40:
    case 0x44:
    case 0x50:
        return "windows-1251";   // Russian, Ukrainian, Belarusian, Bulgarian, Macedonian, Kazakh, Kyrgyz, Tatar, Mongolian
    case 0x05:
    case 0x0E:
    case 0x15:
    case 0x18:
    case 0x1B:
    case 0x24:
    case 0x1C: return "windows-1250";   // Czech, Hungarian, Polish, Romanian, Slovak, Slovenian, Albanian
    case 0x08: return "windows-1253";
    case 0x1F: return "windows-1254";
    case 0x0D: return "windows-1255";
    case 0x01: return "windows-1256";
    case 0x25:
    case 0x26:
    case 0x27: return "windows-1257";
    case 0x2A: return "windows-1258";
    case 0x1E: return "windows-874";
    case 0x11: return "Shift_JIS";
    case 0x12: return "windows-949";
    // Chinese needs the variant as well: 0x0804 (China) and 0x1004 (Singapore) use simplified
    // characters, others such as 0x0404 (Taiwan) get Big5.
    case 0x04: return (lcid & 0xFFFF) == 0x0804 || (lcid & 0xFFFF) == 0x1004 ? "GBK" : "Big5";
    default: return "windows-1252";
    }
}

QString DecodeHelpText(const QByteArray& bytes, const QByteArray& fallbackEncoding)
{
    // The order of trust is byte-order mark, declared charset, fallbackEncoding, Latin-1. Encoding
    // stays empty when neither of the first two is found.
    QByteArray encoding;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        encoding = "UTF-8";
    else if (bytes.startsWith("\xFF\xFE"))
        encoding = "UTF-16LE";
    else if (bytes.startsWith("\xFE\xFF"))
        encoding = "UTF-16BE";
    else {
        // The declaration stands in the head; ASCII in every code page a help file uses.
        static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]{1,40})"),
                                                QRegularExpression::CaseInsensitiveOption);
        // Latin-1 turns each byte into one character and cannot fail, so the search works before
        // the real encoding is known. A declaration past the first 4096 bytes is not seen.
        const QRegularExpressionMatch m = charset.match(QString::fromLatin1(bytes.left(4096)));
        if (m.hasMatch())
            encoding = m.captured(1).toLatin1();
    }
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
    // A page may declare a name that the decoder does not know; it is then treated like a page
    // that declares nothing.
    if (encoding.isEmpty() || !decoder.isValid())
        decoder = QStringDecoder(fallbackEncoding.constData(), QStringDecoder::Flag::Stateless);
    // Latin-1 is built into Qt, so from here on the decoder is valid whatever the file and the
    // caller named.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    QString text = decoder.decode(bytes);
    // A mark left at the front would otherwise become part of the first text of the page.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Keeps its state from tag to tag: lists counts the open <ul> tags, <object> starts an entry,
// <param> fills it and </object> stores it. An object not closed before the next one opens is
// lost, since current is started afresh.
QList<SitemapEntry> ParseSitemap(const QString& html)
{
    QList<SitemapEntry> entries;
    int lists = 0;
    bool inObject = false;
    SitemapEntry current;
    ForEachTag(html, [&](const QString& name, QStringView inside, qsizetype, qsizetype) {
        if (name == QLatin1String("ul")) {
            ++lists;
        } else if (name == QLatin1String("/ul")) {
            // A surplus </ul> must not take the count below zero, or the entries after it would
            // come out too shallow.
            lists = std::max(0, lists - 1);
        } else if (name == QLatin1String("object")) {
            // Objects of another type clear inObject, so their params are passed over and their
            // closing tag stores nothing.
            inObject = Attribute(TagAttributes(inside), QLatin1String("type"))
                           .compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive)
                       == 0;
            current = SitemapEntry();
            // An entry inside one <ul> has depth 0, inside three depth 2, and inside forty it is
            // held at 32. One outside any list gets 0 too, where lists - 1 would be -1.
            current.depth = std::clamp(lists - 1, 0, MaxSitemapDepth);
        } else if (name == QLatin1String("param") && inObject) {
            const auto attrs = TagAttributes(inside);
            const QString key = Attribute(attrs, QLatin1String("name")).toLower();
            const QString value = Attribute(attrs, QLatin1String("value"));
            // A keyword's later Name params name its pages; the first is the entry's own.
            if (key == QLatin1String("name") && current.name.isEmpty())
                current.name = CollapseSpaces(value);
            else if (key == QLatin1String("local") && !value.trimmed().isEmpty())
                current.locals.append(value.trimmed());
        } else if (name == QLatin1String("/object")) {
            // An entry without a name is dropped; one without a Local is kept, with empty locals.
            if (inObject && !current.name.isEmpty())
                entries.append(current);
            inObject = false;
        }
        return true;
    });
    return entries;
}

QString PageTitle(const QString& html)
{
    QString title;
    // Stays -1 until a <title> is met, so a closing tag without an opening one is ignored.
    qsizetype openEnd = -1;
    ForEachTag(html, [&](const QString& name, QStringView, qsizetype start, qsizetype end) {
        if (name == QLatin1String("title")) {
            openEnd = end;
        } else if (name == QLatin1String("/title") && openEnd >= 0) {
            // Entities are decoded before the spaces are collapsed, so that a title's &nbsp;
            // becomes a plain space.
            title = CollapseSpaces(DecodeEntities(html.mid(openEnd, start - openEnd)));
            return false;
        } else if (name == QLatin1String("body")) {
            // A title is looked for only ahead of <body>; stopping here also saves walking the
            // rest of the page.
            return false;
        }
        return true;
    });
    return title;
}

// At each tag the text between the end of the last tag (from) and the start of this one is added,
// unless skipUntil is set.
QString PageText(const QString& html)
{
    QString text;
    qsizetype from = 0;
    QString skipUntil;   // inside <script> or <style>: the closing tag that ends it
    ForEachTag(html, [&](const QString& name, QStringView, qsizetype start, qsizetype end) {
        if (skipUntil.isEmpty()) {
            text += html.mid(from, start - from);
            // The space keeps apart words that only a tag divides: <td>a</td><td>b</td> gives "a
            // b", not "ab".
            text += QLatin1Char(' ');
            if (name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("title"))
                skipUntil = QLatin1Char('/') + name;
        } else if (name == skipUntil) {
            skipUntil.clear();
        }
        // Moves on while skipping too, which is what drops the script or style text between the
        // tags.
        from = end;
        return true;
    });
    // Text after the last tag has no tag to add it. If a skipped element was never closed, the
    // tail belongs to it and is left out.
    if (skipUntil.isEmpty())
        text += html.mid(from);
    // Decoding comes after the tags are gone: &lt;b&gt; in a page ends as the visible text "<b>"
    // and is not taken for a tag.
    return CollapseSpaces(DecodeEntities(text));
}

QString DecodeEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype semi = text[i] == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // The semicolon may stand at most 10 characters after the ampersand, room enough for
        // &#x10FFFF; where it is 9 away. Farther off, or missing, the ampersand is plain text.
        if (semi < 0 || semi - i > 10) {
            out += text[i++];
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        QString replacement;
        if (name == QLatin1String("amp"))
            replacement = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            replacement = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            replacement = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            replacement = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            replacement = QStringLiteral("'");
        else if (name == QLatin1String("nbsp"))
            replacement = QString(QChar(0xA0));
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                        : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogate halves and values past the end of Unicode are no characters and stay
            // undecoded. &#1105; passes and gives U+0451.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        }
        // Only the ampersand is copied and the walk goes on right behind it, so an entity inside
        // the rejected stretch is still found: "&x&lt;" gives "&x<".
        if (replacement.isNull()) {
            out += text[i++];
            continue;
        }
        out += replacement;
        // The replacement is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
        i = semi + 1;
    }
    return out;
}

QString FoldForSearch(const QString& text)
{
    // Folding comes first: a capital Ё has become ё by the time the replacement looks for it.
    QString folded = text.toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));   // ё → е
    return folded;
}

QList<int> SearchPages(const QList<SearchablePage>& pages, const QString& query)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // The query is folded just as the page texts were, since indexOf below compares exactly.
    const QStringList words = FoldForSearch(query).split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QList<std::pair<int, int>> hits;   // hits, page
    for (int p = 0; p < pages.size(); ++p) {
        const QString& text = pages[p].folded;
        int total = 0;
        bool all = true;
        for (const QString& word : words) {
            int count = 0;
            // Counts a match only where no word character stands before it: in "чат, чате, начать"
            // the word "чат" scores 2. Moving on by one character also finds overlapping matches.
            for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
                if (at == 0 || !IsWordChar(text[at - 1]))
                    ++count;
            // One missing word rules the page out, so the other words need not be counted.
            if (count == 0) {
                all = false;
                break;
            }
            total += count;
        }
        if (!all)
            continue;
        // A page named by the words comes before pages that only mention them.
        const QString title = FoldForSearch(pages[p].title);
        // The bonus outweighs ordinary hit counts: a page with 3 hits and all words in its title
        // scores 1000003 and goes ahead of one with 500 hits.
        if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return title.contains(w); }))
            total += 1000000;
        hits.append({total, p});
    }
    // The sort is stable, so pages with equal scores keep their order in pages.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<int> order;
    for (const auto& hit : hits)
        order.append(hit.second);
    return order;
}
