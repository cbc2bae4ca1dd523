// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/wire_receiver.h"

namespace {
// The longest message start that can still be undecided: a tag and eight digits.
constexpr qsizetype kLongestStart = 3 + 8;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Compared character by character: junk is scanned at every position, a gigabyte of it too.
std::optional<WireMessage::Kind> TagAt(QStringView s, qsizetype pos)
{
    if (pos < 0 || pos + 3 > s.size())
        return std::nullopt;
    const char16_t a = s[pos].unicode(), b = s[pos + 1].unicode(), c = s[pos + 2].unicode();
    if (a == u'C' && b == u'C' && c == u'C') return WireMessage::Ccc;
    if (a == u'N' && b == u'U' && c == u'M') return WireMessage::Num;
    if (a == u'N' && b == u'N' && c == u'N') return WireMessage::Nnn;
    if (a == u'T' && b == u'T' && c == u'T') return WireMessage::Ttt;
    return std::nullopt;
}

// Whether the end of s from pos could be the beginning of a tag.
bool TagPrefixAt(QStringView s, qsizetype pos)
{
    const QStringView rest = s.mid(pos);
    for (QStringView tag : {u"CCC", u"NUM", u"NNN", u"TTT"})
        if (QStringView(tag).startsWith(rest))
            return true;
    return false;
}

int DigitsFor(qint16 lenOfNum) { return lenOfNum >= 1 && lenOfNum <= 8 ? lenOfNum : -1; }

// The characters after CCC that the number read of the set-up takes: blanks anywhere, a sign
// at the start or after the exponent, digits, one point, one exponent after a digit. Returns
// the run's length; `open` tells whether the run reaches the end of s with no digit yet.
qsizetype NumberRun(QStringView s, bool& open)
{
    bool digits = false, point = false, exponent = false;
    QChar last;
    qsizetype i = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        if (IsDigit(c))
            digits = true;
        else if ((c == u'+' || c == u'-') && (last.isNull() || last == u'e'))
            ;
        else if (c == u'.' && !point && !exponent)
            point = true;
        else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            exponent = true;
            last = u'e';
            continue;
        } else
            break;
        last = c;
    }
    open = i == s.size() && !digits;
    return i;
}

enum class Parse { No, Incomplete, Yes };

// Whether s, from its start, is complete messages to its end, each possible when it comes
// (a chat may run to the end). The state advances: one number and one guess at most.
Parse ParsesToEnd(QStringView s, WireExpect e)
{
    const int n = DigitsFor(e.lenOfNum);
    qsizetype pos = 0;
    while (pos < s.size()) {
        if (pos + 3 > s.size())
            return TagPrefixAt(s, pos) ? Parse::Incomplete : Parse::No;
        const auto kind = TagAt(s, pos);
        if (kind == WireMessage::Ttt)
            return Parse::Yes;
        const bool num = kind == WireMessage::Num;
        if ((!(num && e.numberPossible) && !(kind == WireMessage::Nnn && e.guessPossible)) || n < 0)
            return Parse::No;
        for (int i = 0; i < n; ++i) {
            const qsizetype at = pos + 3 + i;
            if (at >= s.size())
                return Parse::Incomplete;
            if (!IsDigit(s.at(at)))
                return Parse::No;
        }
        pos += 3 + n;
        (num ? e.numberPossible : e.guessPossible) = false;
    }
    return Parse::Yes;
}

// Inside an open chat: the first position from `from` where NUM or NNN starts a message by
// the rule, -1 if none.
qsizetype FindGameStart(QStringView s, qsizetype from, const WireExpect& e)
{
    if (!e.numberPossible && !e.guessPossible)
        return -1;
    const QChar* text = s.data();
    for (qsizetype pos = from; pos + 3 <= s.size(); ++pos)
        if (text[pos] == u'N' && ParsesToEnd(s.mid(pos), e) == Parse::Yes)
            return pos;
    return -1;
}

qsizetype FindTag(QStringView s)
{
    const char16_t* text = s.utf16();
    for (qsizetype pos = 0; pos + 3 <= s.size(); ++pos) {
        const char16_t c = text[pos];
        if ((c == u'C' || c == u'N' || c == u'T') && TagAt(s, pos))
            return pos;
    }
    return -1;
}
}

void WireReceiver::Feed(QString arrival)
{
    if (arrival.isEmpty())
        return;
    freshArrival = chatOpen;
    // Taken over whole when nothing waits, so that a long chat is not copied again.
    if (buf.isEmpty())
        buf = std::move(arrival);
    else
        buf.append(arrival);
}

void WireReceiver::Reset()
{
    buf.clear();
    chatOpen = false;
    freshArrival = false;
    chat.clear();
    chatCut = false;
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

void WireReceiver::AppendToChat(QStringView piece)
{
    if (chat.size() + piece.size() > MaxChatLength)
        chatCut = true;
    if (chat.isEmpty() && piece.size() <= MaxChatLength && piece.size() == buf.size())
        chat = buf;  // shares the arrival's storage
    else if (chat.size() < MaxChatLength)
        chat.append(piece.left(MaxChatLength - chat.size()));
    // Beyond the limit the text is dropped as it comes; its last characters are kept, where
    // a message may begin that the next arrival completes.
    tail = piece.size() >= kLongestStart - 1 ? piece.right(kLongestStart - 1).toString()
                                             : (tail + piece.toString()).right(kLongestStart - 1);
}

// The open chat has met the next message, which now begins buf.
std::optional<WireMessage> WireReceiver::CloseChat()
{
    std::optional<WireMessage> message;
    // A chat that the next one replaces at once is not shown at all.
    if (TagAt(buf, 0) != WireMessage::Ttt && (!chatShown || *chatShown != chat))
        message = WireMessage{WireMessage::Ttt, chat, chatCut};
    chatOpen = false;
    freshArrival = false;
    chat.clear();
    chatCut = false;
    tail.clear();
    chatShown.reset();
    return message;
}

std::optional<WireMessage> WireReceiver::Next(const WireExpect& expect)
{
    const int n = DigitsFor(expect.lenOfNum);
    for (;;) {
        if (chatOpen) {
            if (freshArrival && !buf.isEmpty()) {
                freshArrival = false;
                // A message that begins at the arrival's start, or in the last characters of
                // the chat so far and ends in this arrival.
                const QString joined = tail + buf;
                qsizetype start = -1;
                if (TagAt(buf, 0) == WireMessage::Ttt) {
                    start = tail.size();
                } else {
                    for (qsizetype p = 0; p < tail.size() && start < 0; ++p) {
                        if (TagAt(joined, p) == WireMessage::Ttt && p + 3 > tail.size())
                            start = p;
                        else if (joined.at(p) == u'N'
                                 && ParsesToEnd(QStringView(joined).mid(p), expect) == Parse::Yes)
                            start = p;
                    }
                }
                if (start >= 0) {
                    const qsizetype back = tail.size() - start;  // characters the chat gives back
                    if (back > 0) {
                        chat.chop(qMin(back, chat.size()));
                        buf.prepend(QStringView(tail).right(back));
                    }
                    if (auto message = CloseChat())
                        return message;
                    continue;
                }
            }
            // One that begins within this arrival.
            const qsizetype end = FindGameStart(buf, 0, expect);
            if (end >= 0) {
                if (end > 0)
                    AppendToChat(QStringView(buf).left(end));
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
            return WireMessage{WireMessage::Ttt, chat, chatCut};
        }

        DropJunk();
        const auto kind = TagAt(buf, 0);
        if (!kind)
            return std::nullopt;

        if (*kind == WireMessage::Ttt) {
            buf.remove(0, 3);
            chatOpen = true;
            freshArrival = false;
            continue;
        }

        if (*kind == WireMessage::Ccc) {
            bool open = false;
            const qsizetype run = NumberRun(QStringView(buf).mid(3), open);
            if (open && run <= MaxCccRun)
                return std::nullopt;               // the number is still on its way
            if (run > MaxCccRun) {
                buf.remove(0, 3 + run);            // far too long to be a number length
                continue;
            }
            // A run that reaches the end is complete: the peer sends one digit and nothing
            // may follow it for a long time.
            WireMessage message{*kind, buf.mid(3, run)};
            buf.remove(0, 3 + run);
            return message;
        }

        // NUM and NNN: N digits (N unknown: a run of up to eight).
        const qsizetype limit = n > 0 ? n : 8;
        qsizetype digits = 0;
        while (digits < limit && 3 + digits < buf.size() && IsDigit(buf.at(3 + digits)))
            ++digits;
        if (digits < limit) {
            if (3 + digits == buf.size())
                return std::nullopt;               // the rest is on its way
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

bool WireReceiver::ReadsAsChatOnly(QStringView chat, const WireExpect& peer)
{
    if (!peer.numberPossible && !peer.guessPossible)
        return true;
    const int n = DigitsFor(peer.lenOfNum);
    for (qsizetype pos = 0; pos + 3 <= chat.size(); ++pos) {
        if (chat.at(pos) != u'N')
            continue;
        // The send may arrive cut right after a message shape inside it (TCP cuts long sends,
        // a full read buffer any), so a shape anywhere counts, not only at the end.
        if (n > 0 && ParsesToEnd(chat.mid(pos, 3 + n), peer) == Parse::Yes)
            return false;
    }
    return true;
}
