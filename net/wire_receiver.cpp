#include "net/wire_receiver.h"

#include <array>

namespace {
constexpr std::array<QStringView, 4> kTags{u"CCC", u"NUM", u"NNN", u"TTT"};
// The longest message start that can still be undecided: a tag and eight digits.
constexpr qsizetype kLongestStart = 3 + 8;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::optional<WireMessage::Kind> TagAt(const QString& s, qsizetype pos)
{
    if (pos + 3 > s.size())
        return std::nullopt;
    const QStringView tag = QStringView(s).mid(pos, 3);
    if (tag == u"CCC") return WireMessage::Ccc;
    if (tag == u"NUM") return WireMessage::Num;
    if (tag == u"NNN") return WireMessage::Nnn;
    if (tag == u"TTT") return WireMessage::Ttt;
    return std::nullopt;
}

// Whether the end of s from pos could be the beginning of a tag.
bool TagPrefixAt(const QString& s, qsizetype pos)
{
    const QStringView rest = QStringView(s).mid(pos);
    for (QStringView tag : kTags)
        if (tag.startsWith(rest))
            return true;
    return false;
}

int DigitsFor(qint16 lenOfNum) { return lenOfNum >= 1 && lenOfNum <= 8 ? lenOfNum : -1; }
}

void WireReceiver::Feed(const QString& chunk)
{
    buf.append(chunk);
}

void WireReceiver::Reset()
{
    buf.clear();
    chatOpen = false;
    scanFrom = 0;
    chatShown.reset();
}

// Inside a chat text, whether a message starts at pos: a tag whose payload has the shape it
// must have (so "NUMBER" in a chat stays chat). Maybe: the data ends before that is decided.
WireReceiver::Start WireReceiver::StartAt(qsizetype pos, int n) const
{
    if (pos + 3 > buf.size())
        return TagPrefixAt(buf, pos) ? Start::Maybe : Start::No;
    const auto kind = TagAt(buf, pos);
    if (!kind)
        return Start::No;
    if (*kind == WireMessage::Ttt)
        return Start::Yes;
    const qsizetype need = *kind == WireMessage::Ccc || n < 0 ? 1 : n;
    for (qsizetype i = 0; i < need; ++i) {
        const qsizetype at = pos + 3 + i;
        if (at >= buf.size())
            return Start::Maybe;
        if (!IsDigit(buf.at(at)))
            return Start::No;
    }
    return Start::Yes;
}

qsizetype WireReceiver::FindStart(qsizetype from, int n) const
{
    // A chat text of the longest length is scanned on every arrival: a plain pass over the
    // characters, with the full test only where a tag can begin.
    const QChar* text = buf.constData();
    for (qsizetype pos = from; pos < buf.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if ((c == u'C' || c == u'N' || c == u'T') && StartAt(pos, n) == Start::Yes)
            return pos;
    }
    return -1;
}

qsizetype WireReceiver::FindTag(qsizetype from) const
{
    for (qsizetype pos = from; pos + 3 <= buf.size(); ++pos)
        if (TagAt(buf, pos))
            return pos;
    return -1;
}

// Outside a message: drop everything up to the next tag, keeping a tail that may begin one.
void WireReceiver::DropJunk()
{
    const qsizetype tag = FindTag(0);
    if (tag >= 0) {
        buf.remove(0, tag);
        return;
    }
    qsizetype keep = buf.size();
    for (qsizetype pos = qMax<qsizetype>(0, buf.size() - 2); pos < buf.size(); ++pos)
        if (TagPrefixAt(buf, pos)) {
            keep = pos;
            break;
        }
    buf.remove(0, keep);
}

std::optional<WireMessage> WireReceiver::Next(qint16 lenOfNum)
{
    const int n = DigitsFor(lenOfNum);
    for (;;) {
        if (chatOpen) {
            const qsizetype end = FindStart(scanFrom, n);
            if (end >= 0) {
                // A chat that the next one replaces at once is not shown at all.
                const bool replaced = TagAt(buf, end) == WireMessage::Ttt;
                std::optional<WireMessage> message;
                if (!replaced) {
                    QString text = buf.left(qMin(end, MaxChatLength));
                    if (!chatShown || *chatShown != text)
                        message = WireMessage{WireMessage::Ttt, std::move(text)};
                }
                buf.remove(0, end);
                chatOpen = false;
                chatShown.reset();
                scanFrom = 0;
                if (message)
                    return message;
                continue;
            }
            // No start yet: positions that can no longer become one need no second look, and
            // what lies beyond the longest chat text is dropped as it comes.
            scanFrom = qMax(scanFrom, buf.size() - kLongestStart);
            if (scanFrom > MaxChatLength) {
                buf.remove(MaxChatLength, scanFrom - MaxChatLength);
                scanFrom = MaxChatLength;
            }
            QString text = buf.left(MaxChatLength);
            if (chatShown && *chatShown == text)
                return std::nullopt;
            chatShown = text;
            return WireMessage{WireMessage::Ttt, text};
        }

        DropJunk();
        const auto kind = TagAt(buf, 0);
        if (!kind)
            return std::nullopt;

        if (*kind == WireMessage::Ttt) {
            buf.remove(0, 3);
            chatOpen = true;
            scanFrom = 0;
            chatShown.reset();
            continue;
        }

        // CCC: its run of digits; NUM and NNN: N digits.
        const bool ccc = *kind == WireMessage::Ccc;
        const qsizetype limit = ccc ? MaxCccDigits + 1 : (n > 0 ? n : 8);
        qsizetype digits = 0;
        while (digits < limit && 3 + digits < buf.size() && IsDigit(buf.at(3 + digits)))
            ++digits;
        const bool atEnd = 3 + digits == buf.size();
        if (ccc) {
            if (atEnd && digits == 0)
                return std::nullopt;               // the digits are still on their way
            if (digits > MaxCccDigits) {
                // Far too long to be a number length: drop the tag and the whole digit run.
                qsizetype run = 3;
                while (run < buf.size() && IsDigit(buf.at(run)))
                    ++run;
                buf.remove(0, run);
                continue;
            }
            // A run that reaches the end is complete: the peer sends one digit and nothing
            // may follow it for a long time.
        } else if (digits < limit) {
            if (atEnd)
                return std::nullopt;
            if (n > 0 || digits == 0) {
                buf.remove(0, 3 + digits);         // too short or not digits: dropped
                continue;
            }
        }
        WireMessage message{*kind, buf.mid(3, digits)};
        buf.remove(0, 3 + digits);
        return message;
    }
}
