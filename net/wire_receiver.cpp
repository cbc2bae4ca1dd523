// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/wire_receiver.h"

#include <array>

namespace {
constexpr std::array<QStringView, 4> kTags{u"CCC", u"NUM", u"NNN", u"TTT"};
// The longest message start that can still be undecided: a tag and eight digits.
constexpr qsizetype kLongestStart = 3 + 8;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::optional<WireMessage::Kind> TagAt(const QString& s, qsizetype pos)
{
    if (pos < 0 || pos + 3 > s.size())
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

enum class Start { No, Maybe, Yes };

// Inside a chat text, whether a message starts at pos: a tag whose payload has the shape it
// must have (so "NUMBER" in a chat stays chat). Maybe: the text ends before that is decided.
Start StartAt(const QString& s, qsizetype pos, int n)
{
    if (pos + 3 > s.size())
        return TagPrefixAt(s, pos) ? Start::Maybe : Start::No;
    const auto kind = TagAt(s, pos);
    if (!kind)
        return Start::No;
    if (*kind == WireMessage::Ttt)
        return Start::Yes;
    const qsizetype need = *kind == WireMessage::Ccc || n < 0 ? 1 : n;
    for (qsizetype i = 0; i < need; ++i) {
        const qsizetype at = pos + 3 + i;
        if (at >= s.size())
            return Start::Maybe;
        if (!IsDigit(s.at(at)))
            return Start::No;
    }
    return Start::Yes;
}

// A chat text of the longest length is scanned on every arrival: a plain pass over the
// characters, with the full test only where a tag can begin.
qsizetype FindStart(const QString& s, qsizetype from, qsizetype to, int n)
{
    const QChar* text = s.constData();
    for (qsizetype pos = from; pos < to; ++pos) {
        const char16_t c = text[pos].unicode();
        if ((c == u'C' || c == u'N' || c == u'T') && StartAt(s, pos, n) == Start::Yes)
            return pos;
    }
    return -1;
}

qsizetype FindTag(const QString& s)
{
    for (qsizetype pos = 0; pos + 3 <= s.size(); ++pos)
        if (TagAt(s, pos))
            return pos;
    return -1;
}
}

void WireReceiver::Feed(QString chunk)
{
    // Taken over whole when nothing waits, so that a long chat text is not copied again.
    if (buf.isEmpty())
        buf = std::move(chunk);
    else
        buf.append(chunk);
}

void WireReceiver::Reset()
{
    buf.clear();
    chatOpen = false;
    chat.clear();
    chatStreamLen = 0;
    tail.clear();
    chatShown.reset();
}

// Outside a message: drop everything up to the next tag, keeping a tail that may begin one.
void WireReceiver::DropJunk()
{
    const qsizetype tag = FindTag(buf);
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

void WireReceiver::AppendToChat(const QString& piece)
{
    chatStreamLen += piece.size();
    if (chat.isEmpty() && piece.size() <= MaxChatLength)
        chat = piece;
    else if (chat.size() < MaxChatLength)
        chat.append(QStringView(piece).left(MaxChatLength - chat.size()));
    // Beyond the limit the text is dropped as it comes; only its last characters are kept,
    // where a message may begin that the next arrival completes.
    tail = piece.size() >= kLongestStart - 1 ? piece.right(kLongestStart - 1)
                                             : (tail + piece).right(kLongestStart - 1);
}

// The open chat has met the next message, which now begins buf.
std::optional<WireMessage> WireReceiver::CloseChat()
{
    std::optional<WireMessage> message;
    // A chat that the next one replaces at once is not shown at all.
    if (TagAt(buf, 0) != WireMessage::Ttt && (!chatShown || *chatShown != chat))
        message = WireMessage{WireMessage::Ttt, chat};
    chatOpen = false;
    chat.clear();
    chatStreamLen = 0;
    tail.clear();
    chatShown.reset();
    return message;
}

std::optional<WireMessage> WireReceiver::Next(qint16 lenOfNum)
{
    const int n = DigitsFor(lenOfNum);
    for (;;) {
        if (chatOpen) {
            // A message that begins in the last characters of the chat so far.
            if (!tail.isEmpty() && !buf.isEmpty()) {
                const QString joined = tail + buf.left(kLongestStart);
                const qsizetype p = FindStart(joined, 0, tail.size(), n);
                if (p >= 0) {
                    chat.truncate(qMin(chatStreamLen - tail.size() + p, MaxChatLength));
                    buf.prepend(QStringView(tail).mid(p));
                    if (auto message = CloseChat())
                        return message;
                    continue;
                }
            }
            // One that begins in what has just arrived.
            const qsizetype end = FindStart(buf, 0, buf.size(), n);
            if (end >= 0) {
                if (TagAt(buf, end) != WireMessage::Ttt && end > 0)
                    AppendToChat(buf.left(end));
                buf.remove(0, end);
                if (auto message = CloseChat())
                    return message;
                continue;
            }
            // None: all of it is chat, shown now and extended by what comes later.
            if (!buf.isEmpty()) {
                AppendToChat(buf);
                buf.clear();
            }
            if (chatShown && *chatShown == chat)
                return std::nullopt;
            chatShown = chat;
            return WireMessage{WireMessage::Ttt, chat};
        }

        DropJunk();
        const auto kind = TagAt(buf, 0);
        if (!kind)
            return std::nullopt;

        if (*kind == WireMessage::Ttt) {
            buf.remove(0, 3);
            chatOpen = true;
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
