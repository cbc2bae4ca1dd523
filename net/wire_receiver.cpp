// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/wire_receiver.h"

#include "net/whole_number.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <tuple>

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

// How far one chat text is from the one before it, as a typing sender edits: the part that
// changed between the common start and the common end.
struct Cost {
    int unchanged = 0;   // texts equal to the one before: no edit made them
    int unsplit = 0;     // TTTs at an arrival's start left inside a chat
    qint64 edited = 0;   // how unlikely the edits are: a keystroke 1, a deletion of a
                         // selection 3, a paste or replacement 4 and its characters, each
                         // message 2 of its own
    bool valid = true;

    qint64 Weight() const { return edited; }

    Cost& operator+=(const Cost& o)
    {
        unchanged += o.unchanged;
        unsplit += o.unsplit;
        edited += o.edited;
        valid = valid && o.valid;
        return *this;
    }
    bool operator<(const Cost& o) const
    {
        if (valid != o.valid)
            return valid;
        return std::make_tuple(unchanged, unsplit, Weight()) < std::make_tuple(o.unchanged, o.unsplit, o.Weight());
    }
};

Cost Invalid()
{
    Cost c;
    c.valid = false;
    return c;
}

qsizetype CommonStart(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    return std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
}

// Every message weighs a little of its own: of two readings with edits of the same size, the
// one with fewer messages stands (a paste that holds "TTT" stays one text).
constexpr qint64 kPerMessage = 3;

bool OneKeystroke(QStringView put) { return put.size() <= 1 || put == u"\r\n"; }

// Places where "TTT" starts in `in` or runs into it from the two letters on either side.
int TagsAcross(QStringView left, QStringView in, QStringView right)
{
    const qsizetype n = left.size() + in.size() + right.size();
    const auto at = [&](qsizetype i) {
        return i < left.size() ? left[i] : i < left.size() + in.size() ? in[i - left.size()]
                                                                       : right[i - left.size() - in.size()];
    };
    int count = 0;
    for (qsizetype i = qMax<qsizetype>(0, left.size() - 2); i + 3 <= n && i < left.size() + in.size(); ++i)
        if (at(i) == u'T' && at(i + 1) == u'T' && at(i + 2) == u'T')
            ++count;
    return count;
}

// `now` follows `old` by one edit. A text that may still be growing (the last of the data)
// is scored as it stands, but may equal the one before: it is still to change. `tagAfter`:
// a chat follows, so that its tag stands right after `now`.
Cost Step(QStringView old, QStringView now, bool growing, bool tagAfter)
{
    Cost c;
    c.edited = kPerMessage;
    const qsizetype start = CommonStart(old, now);
    const qsizetype room = qMin(old.size(), now.size()) - start;
    qsizetype end = 0;
    while (end < room && old[old.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    const qsizetype removed = old.size() - start - end, put = now.size() - start - end;
    if (removed == 0 && put == 0) {
        // Still growing, it must have been cut right where the text before it ended.
        if (growing)
            c.edited += 3;
        else
            c.unchanged = 1;
        return c;
    }
    const QStringView in = now.mid(start, put);
    const bool keystroke = OneKeystroke(in);
    // The caret stands mostly at the end.
    if (end > 0)
        c.edited += 1;
    if (removed == 0 && keystroke) {
        c.edited += 1;                    // a character or a line break typed
    } else if (put == 0) {
        // A backspace, all of it deleted (select all, delete), or a part of it.
        c.edited += removed == 1 ? 1 : now.isEmpty() ? 2 : 3;
    } else {
        // A paste, or a selection replaced: less likely than a keystroke, by its size. A tag
        // in the text put in is rather the start of a message. Each place where TTT may
        // start counts, with the letters beside the text put in: the tags around a text
        // too, else "TTTx" "TTT" "TTTpaste" read as "xTT" and "Tpaste", and the letters
        // of two tags as a paste.
        c.edited += 4 + (keystroke ? 1 : put);
        QString left = now.mid(qMax<qsizetype>(0, start - 2), qMin<qsizetype>(2, start)).toString();
        left.prepend(QString(2 - left.size(), u'T'));   // the chat's own tag
        QString right = now.mid(start + put, 2).toString();
        if (tagAfter)
            right.append(QString(2 - right.size(), u'T'));
        c.edited += 3 * TagsAcross(left, in, right);
        const char16_t* t = in.utf16();
        for (qsizetype i = 0; i + 3 <= in.size(); ++i) {
            if (t[i] == u'N' && ((t[i + 1] == u'N' && t[i + 2] == u'N') || (t[i + 1] == u'U' && t[i + 2] == u'M'))) {
                c.edited += 4;
                i += 2;
            }
        }
    }
    return c;
}

// A place in the chat run where a message may start.
struct Start {
    qsizetype pos;
    WireMessage::Kind kind;   // Ttt, Num or Nnn
    bool complete = true;     // Num, Nnn: all N digits are there; else the data ends in it
    bool arrival = false;     // at an arrival's start
};

enum Flag { NumberFlag = 1, GuessFlag = 2 };

int FlagOf(WireMessage::Kind kind) { return kind == WireMessage::Num ? NumberFlag : GuessFlag; }
}

// The best reading of the chat run: a dynamic programme over the places where messages may
// start. A state is the last chat (its start and end among the places, or the text before
// the run) and the place where the next message starts.
struct WireReceiver::Reading {
    QStringView run;
    QStringView before;
    QList<Start> starts;
    int n = 0;
    struct Entry {
        Cost cost;
        int next = -2;        // the chat's end (a place, or End), for a chat; -2 not yet known
        bool known = false;
    };
    QHash<qint64, Entry> memo;
    int size() const { return int(starts.size()); }
    int End() const { return size(); }

    qsizetype PosOf(int index) const { return index == End() ? run.size() : starts[index].pos; }
    QStringView ChatText(int chat, int end) const
    {
        if (chat < 0)
            return before;
        const qsizetype from = starts[chat].pos + 3;
        return run.mid(from, PosOf(end) - from);
    }
    Cost Unsplit(int chat, int end) const
    {
        // One that overlaps the chat's own tag or the next one's is not left inside. A move's
        // start weighs less: TCP may cut a chat right before the shape of a move in it.
        Cost c;
        for (int i = chat + 1; i < end; ++i)
            if (starts[i].arrival && starts[i].pos > starts[chat].pos + 2 && starts[i].pos < PosOf(end) - 2) {
                if (starts[i].kind == WireMessage::Ttt)
                    ++c.unsplit;
                else
                    c.edited += 4;
            }
        return c;
    }
    int IndexAt(qsizetype pos) const
    {
        for (int i = 0; i < size(); ++i)
            if (starts[i].pos == pos)
                return i;
        return -1;
    }
    Entry& At(int chat, int chatEnd, int place, int flags)
    {
        const int m = size() + 2;
        return memo[((qint64(chat + 1) * m + chatEnd) * m + place) * 4 + flags];
    }

    // The least cost of reading from `place` on, the last chat being (chat, chatEnd). The
    // memo is not held across the recursion, which may grow it.
    Cost From(int chat, int chatEnd, int place, int flags)
    {
        if (place == End())
            return {};
        if (const Entry& known = At(chat, chatEnd, place, flags); known.known)
            return known.cost;
        Cost best = Invalid();
        int next = -2;
        const Start& s = starts[place];
        if (s.kind == WireMessage::Ttt) {
            // From the longest chat down: of readings that weigh the same, the one with fewer
            // messages stands.
            for (int end = End(); end > place; --end) {
                if (PosOf(end) < s.pos + 3)
                    continue;
                Cost c = Step(ChatText(chat, chatEnd), ChatText(place, end), end == End(),
                              end != End() && starts[end].kind == WireMessage::Ttt);
                c += Unsplit(place, end);
                if (end != End())
                    c += From(place, end, end, flags);
                if (c < best) {
                    best = c;
                    next = end;
                }
            }
        } else if (flags & FlagOf(s.kind)) {
            if (!s.complete) {
                // Until its digits are there, the move weighs a little more than a paste of
                // it as chat: the longer text stays shown while it may still be chat.
                best = {};
                best.edited = run.size() - s.pos + 5;
            } else {
                const qsizetype after = s.pos + 3 + n;
                const int nextPlace = after == run.size() ? End() : IndexAt(after);
                // A number comes once a game; guesses are not counted here: the walk stops at
                // the first move, and what follows it is read again with what it changes.
                if (nextPlace >= 0) {
                    best = From(chat, chatEnd, nextPlace, flags & ~NumberFlag);
                    best.edited += kPerMessage;
                }
            }
        }
        Entry& e = At(chat, chatEnd, place, flags);
        e = {best, next, true};
        return best;
    }
};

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
    QList<Start> ttts, games;
    const QChar* text = run.constData();
    for (qsizetype pos = 0; pos < run.size(); pos = pos == 0 ? qMax<qsizetype>(1, plainUntil) : pos + 1) {
        const char16_t c = text[pos].unicode();
        if (c == u'T' && TagAt(run, pos) == WireMessage::Ttt) {
            ttts << Start{pos, WireMessage::Ttt, true, arrivalStarts.contains(pos)};
        } else if (c == u'N' && flags0 && pos > 0) {
            const QStringView rest = QStringView(run).mid(pos);
            const auto kind = TagAt(run, pos);
            if (!kind) {
                if (rest.size() < 3 && ((flags0 & NumberFlag && QStringView(u"NUM").startsWith(rest))
                                        || (flags0 & GuessFlag && QStringView(u"NNN").startsWith(rest))))
                    games << Start{pos, rest == u"N" ? WireMessage::Nnn
                                        : rest.startsWith(u"NU") ? WireMessage::Num : WireMessage::Nnn,
                                   false};
                continue;
            }
            if ((*kind != WireMessage::Num && *kind != WireMessage::Nnn) || !(flags0 & FlagOf(*kind)))
                continue;
            int digits = 0;
            while (digits < n && 3 + digits < rest.size() && IsDigit(rest[3 + digits]))
                ++digits;
            if (digits == n)
                games << Start{pos, *kind, true, arrivalStarts.contains(pos)};
            else if (3 + digits == rest.size())
                games << Start{pos, *kind, false};
        }
    }
    r.starts = ttts + games;
    std::sort(r.starts.begin(), r.starts.end(), [](const Start& a, const Start& b) { return a.pos < b.pos; });
    // The reading compares texts for each three places, so a run with many of them (many
    // texts merged, or junk) is read in parts, as if it had come in pieces there.
    const qsizetype maxStarts = qBound<qsizetype>(8, qsizetype(std::sqrt(1.2e8 / double(run.size() + 1))), MaxStarts);
    if (r.starts.size() > maxStarts) {
        const qsizetype cut = r.starts[maxStarts].pos;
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
        return;
    }
    r.memo.reserve(4 * r.size() * r.size());
    r.From(-1, r.End(), 0, flags0);

    // Walk the best reading and hand out what is final. The last chat, and the one before it,
    // are read again with the next arrival, from the text before them: that arrival may show
    // that the last boundary was none.
    int chat = -1, chatEnd = r.End(), place = 0, previousChat = -1;
    QString previousText = before, earlierText = before;
    auto chatText = [&](int c, int e) { return r.ChatText(c, e).left(MaxChatLength).toString(); };
    auto keep = [&](int last) {
        int from = last;
        QString from_before = previousText;
        // The chat before the last stays open too, unless it ran past the limit.
        if (previousChat >= 0 && r.PosOf(last) - r.starts[previousChat].pos <= 3 + MaxChatLength) {
            from = previousChat;
            from_before = earlierText;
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
        before = from_before;
        plainUntil = qMax<qsizetype>(0, plainUntil - pos);
    };
    for (;;) {
        const Start& s = r.starts[place];
        if (s.kind == WireMessage::Ttt) {
            const int end = r.At(chat, chatEnd, place, flags0).next;
            if (chat >= 0) {
                earlierText = previousText;
                previousText = chatText(chat, chatEnd);
            }
            previousChat = chat;
            chat = place;
            chatEnd = end;
            if (end == r.End()) {
                // The last chat may go on in the next arrival.
                const QStringView t = r.ChatText(chat, end);
                Emit({WireMessage::Ttt, t.left(MaxChatLength).toString(),
                      t.size() > MaxChatLength || (chat == 0 && runCut)});
                keep(chat);
                return;
            }
            if (r.starts[end].kind != WireMessage::Ttt)
                Emit({WireMessage::Ttt, chatText(chat, end), false});  // shown before the move
            place = end;
            continue;
        }
        if (!s.complete) {
            // The data ends inside a possible move: the chat before it is shown, and the rest
            // waits for the next arrival.
            keep(chat);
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
            const qsizetype run = WholeNumberRun(QStringView(buf).mid(3), open);
            if (open && run <= MaxCccRun)
                return std::nullopt;               // the number is still on its way
            if (run > MaxCccRun) {
                Consume(3 + run);            // far too long to be a number length
                continue;
            }
            // A run that reaches the end is complete: the peer sends one digit and nothing
            // may follow it for a long time.
            WireMessage message{*kind, buf.mid(3, run)};
            Consume(3 + run);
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
                Consume(3 + digits);         // too short or not digits: dropped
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
    if (n < 0 || (!peer.numberPossible && !peer.guessPossible))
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
