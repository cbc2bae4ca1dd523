// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/wire_receiver.h"

#include <QHash>
#include <QList>
#include <QStringView>
#include <QtGlobal>

// The reading of a chat run: what follows a TTT up to the end of the data, cut into the
// messages a typing sender most likely sent (the rule is WireReceiver's). WireReceiver finds
// the run and hands out what the reading makes final.
namespace chat_run {

// The moves a reading may take now.
enum Flag { NumberFlag = 1, GuessFlag = 2 };
inline int FlagOf(WireMessage::Kind kind)
{
    return kind == WireMessage::Num ? NumberFlag : GuessFlag;
}

// How unlikely the messages of a reading are, as a typing sender makes its texts: readings
// compare by unchanged texts first, then by TTTs at an arrival's start left inside a chat,
// then by the sum of the weights of EditWeights.
struct Cost {
    int unchanged = 0;   // texts equal to the one before: no edit made them
    int unsplit = 0;     // TTTs at an arrival's start left inside a chat
    qint64 edited = 0;   // the sum of the weights
    bool valid = true;

    Cost& operator+=(const Cost& o)
    {
        unchanged += o.unchanged;
        unsplit += o.unsplit;
        edited += o.edited;
        valid = valid && o.valid;
        return *this;
    }
    bool operator<(const Cost& o) const;
};

// A place in the chat run where a message may start.
struct Start {
    qsizetype pos;
    WireMessage::Kind kind;   // Ttt, Num or Nnn
    bool complete = true;     // Num, Nnn: all N digits are there; else the data ends in it
    bool arrival = false;     // at an arrival's start
};

// A chat that is the text before the run, not one of its places.
constexpr int kBeforeRun = -1;
// A chat's end that the reading has not reached yet.
constexpr int kNotKnown = -2;
// No place starts at a position.
constexpr int kNoPlace = -1;

// The places of the run where a message may start: every TTT, and a NUM or NNN of n digits
// (or the data ending in one) where `flags` allow it. None but the run's own TTT starts before
// plainUntil.
QList<Start> FindStarts(QStringView run, const QList<qsizetype>& arrivalStarts, qsizetype plainUntil, int n, int flags);

// The best reading of the chat run: a dynamic programme over the places where messages may
// start. A state is the last chat (its start and end among the places, or the text before
// the run) and the place where the next message starts.
struct Reading {
    QStringView run;
    QStringView before;
    QList<Start> starts;
    int n = 0;
    struct Entry {
        Cost cost;
        int next = kNotKnown;   // the chat's end (a place, or End), for a chat
        bool known = false;
    };
    QHash<qint64, Entry> memo;
    int size() const { return int(starts.size()); }
    int End() const { return size(); }

    qsizetype PosOf(int index) const { return index == End() ? run.size() : starts[index].pos; }
    QStringView ChatText(int chat, int end) const
    {
        if (chat == kBeforeRun)
            return before;
        const qsizetype from = starts[chat].pos + 3;
        return run.mid(from, PosOf(end) - from);
    }
    int IndexAt(qsizetype pos) const;
    Entry& At(int chat, int chatEnd, int place, int flags)
    {
        const int m = size() + 2;
        return memo[((qint64(chat + 1) * m + chatEnd) * m + place) * 4 + flags];
    }

    // The least cost of reading from `place` on, the last chat being (chat, chatEnd). The
    // memo is not held across the recursion, which may grow it.
    Cost From(int chat, int chatEnd, int place, int flags);

private:
    Cost Unsplit(int chat, int end) const;
};

}   // namespace chat_run
