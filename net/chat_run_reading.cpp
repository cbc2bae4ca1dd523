// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/chat_run_reading.h"

#include "net/wire_tags.h"

#include <algorithm>
#include <tuple>

namespace chat_run {

namespace {

using wire_tags::IsDigit;
using wire_tags::TagAt;

// What each edit of a typing sender weighs in a reading: the likelier the sender made it so,
// the less. Every weight of the rule is here.
struct EditWeights {
    int message;          // every message, so that of two readings alike the one with fewer stands
    int keystroke;        // one character or a line break typed at the caret, or one deleted
    int awayFromEnd;      // more for an edit before the text's end: the caret stands mostly there
    int allDeleted;       // the whole text deleted (select all, delete)
    int partDeleted;      // a selection of several characters deleted
    int paste;            // a paste or a replaced selection, plus one for each character put in
                          // (one in all when it puts in no more than a keystroke does)
    int tttPut;           // more for each place where TTT starts in what was put in, also with up
                          // to two letters beside it (the tags around the text included):
                          // rather the start of a chat
    int movePut;          // more for each NNN or NUM in what was put in: rather a move
    int stillGrowing;     // the last text of the data equal to the one before: it was cut
                          // right where that one ended
    int moveLeftInside;   // the shape of a move at an arrival's start left inside a chat
    int unfinishedMove;   // a move whose digits are still on their way, plus one for each
                          // character from its tag on: a little more than a paste of it as chat
};
constexpr EditWeights kWeights{
    .message = 3,
    .keystroke = 1,
    .awayFromEnd = 1,
    .allDeleted = 2,
    .partDeleted = 3,
    .paste = 4,
    .tttPut = 3,
    .movePut = 4,
    .stillGrowing = 3,
    .moveLeftInside = 4,
    .unfinishedMove = 5,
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

bool OneKeystroke(QStringView put)
{
    return put.size() <= 1 || put == u"\r\n";
}

// Places where "TTT" starts in `in` or runs into it from the two letters on either side.
int TagsAcross(QStringView left, QStringView in, QStringView right)
{
    const qsizetype n = left.size() + in.size() + right.size();
    const auto at = [&](qsizetype i) {
        return i < left.size()               ? left[i]
               : i < left.size() + in.size() ? in[i - left.size()]
                                             : right[i - left.size() - in.size()];
    };
    int count = 0;
    for (qsizetype i = qMax<qsizetype>(0, left.size() - 2); i + 3 <= n && i < left.size() + in.size(); ++i)
        if (at(i) == u'T' && at(i + 1) == u'T' && at(i + 2) == u'T')
            ++count;
    return count;
}

// `now` follows `old` by one edit: the part that changed between the common start and the
// common end. A text that may still be growing (the last of the data) is scored as it stands,
// but may equal the one before: it is still to change. `tagAfter`: a chat follows, so that
// its tag stands right after `now`.
Cost Step(QStringView old, QStringView now, bool growing, bool tagAfter)
{
    Cost c;
    c.edited = kWeights.message;
    const qsizetype start = CommonStart(old, now);
    const qsizetype room = qMin(old.size(), now.size()) - start;
    qsizetype end = 0;
    while (end < room && old[old.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    const qsizetype removed = old.size() - start - end, put = now.size() - start - end;
    if (removed == 0 && put == 0) {
        if (growing)
            c.edited += kWeights.stillGrowing;
        else
            c.unchanged = 1;
        return c;
    }
    const QStringView in = now.mid(start, put);
    const bool keystroke = OneKeystroke(in);
    if (end > 0)
        c.edited += kWeights.awayFromEnd;
    if (removed == 0 && keystroke) {
        c.edited += kWeights.keystroke;
    } else if (put == 0) {
        c.edited += removed == 1 ? kWeights.keystroke : now.isEmpty() ? kWeights.allDeleted : kWeights.partDeleted;
    } else {
        // Each place where TTT may start counts, with the letters beside the text put in: the
        // tags around a text too, else "TTTx" "TTT" "TTTpaste" read as "xTT" and "Tpaste",
        // and the letters of two tags as a paste.
        c.edited += kWeights.paste + (keystroke ? 1 : put);
        QString left = now.mid(qMax<qsizetype>(0, start - 2), qMin<qsizetype>(2, start)).toString();
        left.prepend(QString(2 - left.size(), u'T'));   // the chat's own tag
        QString right = now.mid(start + put, 2).toString();
        if (tagAfter)
            right.append(QString(2 - right.size(), u'T'));
        c.edited += kWeights.tttPut * TagsAcross(left, in, right);
        const char16_t* t = in.utf16();
        for (qsizetype i = 0; i + 3 <= in.size(); ++i) {
            if (t[i] == u'N' && ((t[i + 1] == u'N' && t[i + 2] == u'N') || (t[i + 1] == u'U' && t[i + 2] == u'M'))) {
                c.edited += kWeights.movePut;
                i += 2;
            }
        }
    }
    return c;
}

}   // namespace

bool Cost::operator<(const Cost& o) const
{
    if (valid != o.valid)
        return valid;
    return std::make_tuple(unchanged, unsplit, edited) < std::make_tuple(o.unchanged, o.unsplit, o.edited);
}

QList<Start> FindStarts(QStringView run, const QList<qsizetype>& arrivalStarts, qsizetype plainUntil, int n, int flags)
{
    QList<Start> ttts, games;
    const QChar* text = run.constData();
    for (qsizetype pos = 0; pos < run.size(); pos = pos == 0 ? qMax<qsizetype>(1, plainUntil) : pos + 1) {
        const char16_t c = text[pos].unicode();
        if (c == u'T' && TagAt(run, pos) == WireMessage::Ttt) {
            ttts << Start{pos, WireMessage::Ttt, true, arrivalStarts.contains(pos)};
        } else if (c == u'N' && flags && pos > 0) {
            const QStringView rest = run.mid(pos);
            const auto kind = TagAt(run, pos);
            if (!kind) {
                if (rest.size() < 3
                    && ((flags & NumberFlag && QStringView(u"NUM").startsWith(rest))
                        || (flags & GuessFlag && QStringView(u"NNN").startsWith(rest))))
                    games << Start{pos,
                                   rest == u"N"             ? WireMessage::Nnn
                                   : rest.startsWith(u"NU") ? WireMessage::Num
                                                            : WireMessage::Nnn,
                                   false};
                continue;
            }
            if ((*kind != WireMessage::Num && *kind != WireMessage::Nnn) || !(flags & FlagOf(*kind)))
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
    QList<Start> starts = ttts + games;
    std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.pos < b.pos; });
    return starts;
}

int Reading::IndexAt(qsizetype pos) const
{
    for (int i = 0; i < size(); ++i)
        if (starts[i].pos == pos)
            return i;
    return kNoPlace;
}

Cost Reading::Unsplit(int chat, int end) const
{
    // One that overlaps the chat's own tag or the next one's is not left inside. A move's
    // start weighs less: TCP may cut a chat right before the shape of a move in it.
    Cost c;
    for (int i = chat + 1; i < end; ++i)
        if (starts[i].arrival && starts[i].pos > starts[chat].pos + 2 && starts[i].pos < PosOf(end) - 2) {
            if (starts[i].kind == WireMessage::Ttt)
                ++c.unsplit;
            else
                c.edited += kWeights.moveLeftInside;
        }
    return c;
}

Cost Reading::From(int chat, int chatEnd, int place, int flags)
{
    if (place == End())
        return {};
    if (const Entry& known = At(chat, chatEnd, place, flags); known.known)
        return known.cost;
    Cost best = Invalid();
    int next = kNotKnown;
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
            // Until its digits are there, the move stays less likely than the longer text
            // read as chat, which stays shown while it may still be chat.
            best = {};
            best.edited = run.size() - s.pos + kWeights.unfinishedMove;
        } else {
            const qsizetype after = s.pos + 3 + n;
            const int nextPlace = after == run.size() ? End() : IndexAt(after);
            // A number comes once a game; guesses are not counted here: the walk stops at
            // the first move, and what follows it is read again with what it changes.
            if (nextPlace != kNoPlace) {
                best = From(chat, chatEnd, nextPlace, flags & ~NumberFlag);
                best.edited += kWeights.message;
            }
        }
    }
    Entry& e = At(chat, chatEnd, place, flags);
    e = {best, next, true};
    return best;
}

}   // namespace chat_run
