// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/wire_receiver.h"

#include "net/chat_run_reading.h"
#include "net/whole_number.h"
#include "net/wire_tags.h"

#include <algorithm>
#include <cmath>

namespace {
using namespace chat_run;
using wire_tags::DigitsFor;
using wire_tags::IsDigit;
using wire_tags::kNoLength;
using wire_tags::TagAt;

// The longest message start that can still be undecided: a tag and eight digits.
constexpr qsizetype kLongestStart = 3 + 8;

// Whether the end of s from pos could be the beginning of a tag.
bool TagPrefixAt(QStringView s, qsizetype pos)
{
    const QStringView rest = s.mid(pos);
    for (QStringView tag : {u"CCC", u"NUM", u"NNN", u"TTT"})
        if (QStringView(tag).startsWith(rest))
            return true;
    return false;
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
}   // namespace

void WireReceiver::Feed(QString arrival)
{
    if (arrival.isEmpty())
        return;
    if (chatOpen) {
        arrivalStarts << run.size();
        run.append(arrival);
        runDirty = true;
        return;
    }
    if (!buf.isEmpty())
        bufArrivals << buf.size();
    // Taken over whole when nothing waits, so that a long chat is not copied again.
    if (buf.isEmpty())
        buf = std::move(arrival);
    else
        buf.append(arrival);
}

void WireReceiver::Reset()
{
    buf.clear();
    bufArrivals.clear();
    chatOpen = false;
    run.clear();
    arrivalStarts.clear();
    runDirty = false;
    runCut = false;
    plainUntil = 0;
    before.clear();
    chatShown.reset();
    ready.clear();
}

void WireReceiver::Consume(qsizetype count)
{
    buf.remove(0, count);
    QList<qsizetype> kept;
    for (qsizetype a : std::as_const(bufArrivals))
        if (a > count)
            kept << a - count;
    bufArrivals = kept;
}

// Outside a message: drop everything up to the next tag, keeping a tail that may begin one.
void WireReceiver::DropJunk()
{
    const qsizetype tag = FindTag(buf);
    if (tag >= 0) {
        Consume(tag);
        return;
    }
    qsizetype keep = buf.size();
    for (qsizetype pos = qMax<qsizetype>(0, buf.size() - 2); pos < buf.size(); ++pos)
        if (TagPrefixAt(buf, pos)) {
            keep = pos;
            break;
        }
    Consume(keep);
}

void WireReceiver::Emit(WireMessage message)
{
    if (message.kind == WireMessage::Ttt) {
        if (chatShown && *chatShown == message.payload)
            return;
        chatShown = message.payload;
    }
    ready << std::move(message);
}

void WireReceiver::ReadRun(const WireExpect& expect)
{
    runDirty = false;
    const int n = DigitsFor(expect.lenOfNum);
    const int flags0 = n > 0 ? (expect.numberPossible ? NumberFlag : 0) | (expect.guessPossible ? GuessFlag : 0) : 0;

    Reading r;
    r.run = run;
    r.before = before;
    r.n = n;
    r.starts = FindStarts(run, arrivalStarts, plainUntil, n, flags0);
    // The reading compares texts for each three places, so a run with many of them (many
    // texts merged, or junk) is read in parts, as if it had come in pieces there.
    const qsizetype maxStarts = qBound<qsizetype>(8, qsizetype(std::sqrt(1.2e8 / double(run.size() + 1))), MaxStarts);
    if (r.starts.size() > maxStarts) {
        ReadRunInParts(expect, r.starts[maxStarts].pos);
        return;
    }
    r.memo.reserve(4 * r.size() * r.size());
    r.From(kBeforeRun, r.End(), 0, flags0);

    // Walk the best reading and hand out what is final. The last chat, and the one before it,
    // are read again with the next arrival, from the text before them: that arrival may show
    // that the last boundary was none.
    OpenChats open{kBeforeRun, before, before};
    int chat = kBeforeRun, chatEnd = r.End(), place = 0;
    auto chatText = [&](int c, int e) { return r.ChatText(c, e).left(MaxChatLength).toString(); };
    for (;;) {
        const Start& s = r.starts[place];
        if (s.kind == WireMessage::Ttt) {
            const int end = r.At(chat, chatEnd, place, flags0).next;
            if (chat != kBeforeRun) {
                open.earlierText = open.previousText;
                open.previousText = chatText(chat, chatEnd);
            }
            open.previousChat = chat;
            chat = place;
            chatEnd = end;
            if (end == r.End()) {
                // The last chat may go on in the next arrival.
                const QStringView t = r.ChatText(chat, end);
                Emit({WireMessage::Ttt, t.left(MaxChatLength).toString(),
                      t.size() > MaxChatLength || (chat == 0 && runCut)});
                KeepOpen(r, chat, open);
                return;
            }
            if (r.starts[end].kind != WireMessage::Ttt)
                Emit({WireMessage::Ttt, chatText(chat, end), false});   // shown before the move
            place = end;
            continue;
        }
        if (!s.complete) {
            // The data ends inside a possible move: the chat before it is shown, and the rest
            // waits for the next arrival.
            KeepOpen(r, chat, open);
            return;
        }
        // A move is final; what follows it is read anew, with what the move changes.
        ready << WireMessage{s.kind, run.mid(s.pos + 3, r.n)};
        before = chatText(chat, chatEnd);
        const qsizetype after = s.pos + 3 + r.n;
        buf = run.mid(after);
        bufArrivals.clear();
        for (qsizetype a : std::as_const(arrivalStarts))
            if (a > after)
                bufArrivals << a - after;
        chatOpen = false;
        run.clear();
        arrivalStarts.clear();
        runCut = false;
        plainUntil = 0;
        return;
    }
}

void WireReceiver::ReadRunInParts(const WireExpect& expect, qsizetype cut)
{
    const QString rest = run.mid(cut);
    QList<qsizetype> restArrivals, headArrivals;
    for (qsizetype a : std::as_const(arrivalStarts))
        (a >= cut ? restArrivals : headArrivals) << a - (a >= cut ? cut : 0);
    run.truncate(cut);
    arrivalStarts = headArrivals;
    ReadRun(expect);
    // A part read as one chat from its start gives nothing final: it stays one chat, and
    // the next part is read on from there.
    if (chatOpen && run.size() == cut)
        plainUntil = cut;
    QString& into = chatOpen ? run : buf;
    QList<qsizetype>& intoArrivals = chatOpen ? arrivalStarts : bufArrivals;
    for (qsizetype a : std::as_const(restArrivals))
        intoArrivals << into.size() + a;
    into += rest;
    runDirty = chatOpen;
}

void WireReceiver::KeepOpen(const Reading& r, int last, const OpenChats& open)
{
    int from = last;
    QString fromBefore = open.previousText;
    // The chat before the last stays open too, unless it ran past the limit.
    if (open.previousChat != kBeforeRun && r.PosOf(last) - r.starts[open.previousChat].pos <= 3 + MaxChatLength) {
        from = open.previousChat;
        fromBefore = open.earlierText;
    }
    const qsizetype pos = r.starts[from].pos;
    if (from != 0)
        runCut = false;
    QList<qsizetype> starts;
    for (qsizetype a : std::as_const(arrivalStarts))
        if (a > pos)
            starts << a - pos;
    QString kept = run.mid(pos);
    const qsizetype lastFrom = r.starts[last].pos - pos;
    if (kept.size() - lastFrom > 3 + MaxChatLength + kLongestStart) {
        // Beyond the limit the text is dropped as it comes; its last characters stay,
        // where a message may begin.
        kept = kept.left(lastFrom + 3 + MaxChatLength) + kept.right(kLongestStart - 1);
        if (from == last)
            runCut = true;
    }
    run = kept;
    arrivalStarts = starts;
    before = fromBefore;
    plainUntil = qMax<qsizetype>(0, plainUntil - pos);
}

std::optional<WireMessage> WireReceiver::Next(const WireExpect& expect)
{
    const int n = DigitsFor(expect.lenOfNum);
    for (;;) {
        if (!ready.isEmpty())
            return ready.takeFirst();
        if (chatOpen) {
            if (!runDirty)
                return std::nullopt;
            ReadRun(expect);
            continue;
        }

        DropJunk();
        const auto kind = TagAt(buf, 0);
        if (!kind)
            return std::nullopt;

        if (*kind == WireMessage::Ttt) {
            chatOpen = true;
            run = std::move(buf);
            buf.clear();
            arrivalStarts = std::exchange(bufArrivals, {});
            plainUntil = 0;
            runCut = false;
            runDirty = true;
            continue;
        }

        if (*kind == WireMessage::Ccc) {
            bool open = false;
            const qsizetype numberRun = WholeNumberRun(QStringView(buf).mid(3), open);
            if (open && numberRun <= MaxCccRun)
                return std::nullopt;   // the number is still on its way
            if (numberRun > MaxCccRun) {
                Consume(3 + numberRun);   // far too long to be a number length
                continue;
            }
            // A run that reaches the end is complete: the peer sends one digit and nothing
            // may follow it for a long time.
            WireMessage message{*kind, buf.mid(3, numberRun)};
            Consume(3 + numberRun);
            return message;
        }

        // NUM and NNN: N digits (N unknown: a run of up to eight).
        const qsizetype limit = n > 0 ? n : 8;
        qsizetype digits = 0;
        while (digits < limit && 3 + digits < buf.size() && IsDigit(buf.at(3 + digits)))
            ++digits;
        if (digits < limit) {
            if (3 + digits == buf.size())
                return std::nullopt;   // the rest is on its way
            if (n > 0 || digits == 0) {
                Consume(3 + digits);   // too short or not digits: dropped
                continue;
            }
        }
        WireMessage message{*kind, buf.mid(3, digits)};
        Consume(3 + digits);
        return message;
    }
}

bool WireReceiver::ReadsAsChatOnly(QStringView chat, QStringView previous, QStringView beforePrevious,
                                   const WireExpect& peer)
{
    auto readsRight = [&](QStringView shown, const QStringList& arrivals) {
        WireReceiver r;
        r.before = shown.toString();
        r.chatShown = r.before;
        WireExpect e = peer;
        QString last = r.before;
        for (const QString& a : arrivals) {
            r.Feed(a);
            while (auto m = r.Next(e)) {
                if (m->kind != WireMessage::Ttt)
                    return false;
                last = m->payload;
            }
        }
        return last == chat;
    };
    const QString sent = QStringLiteral("TTT") + chat.toString();
    if (!readsRight(previous, {sent}))
        return false;
    // Merged with the text before it (none was sent when both are empty: an empty text never
    // follows an empty one).
    if ((!previous.isEmpty() || !beforePrevious.isEmpty())
        && !readsRight(beforePrevious, {QStringLiteral("TTT") + previous.toString() + sent}))
        return false;
    // Cut by TCP right after the shape of a move inside it.
    const int n = DigitsFor(peer.lenOfNum);
    if (n == kNoLength || (!peer.numberPossible && !peer.guessPossible))
        return true;
    for (qsizetype pos = 0; pos + 3 + n <= chat.size(); ++pos) {
        const auto kind = TagAt(chat, pos);
        if (kind != WireMessage::Nnn && kind != WireMessage::Num)
            continue;
        if (!std::all_of(chat.begin() + pos + 3, chat.begin() + pos + 3 + n, IsDigit))
            continue;
        const qsizetype cut = 3 + pos + 3 + n;
        if (cut < sent.size() && !readsRight(previous, {sent.left(cut), sent.mid(cut)}))
            return false;
    }
    return true;
}
