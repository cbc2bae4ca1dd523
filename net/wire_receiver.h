// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace chat_run {
struct Reading;
}

// One message found in the byte stream from the peer.
struct WireMessage {
    enum Kind { Ccc, Num, Nnn, Ttt };
    Kind kind;
    QString payload;
    bool cut = false;   // Ttt: the peer's text ran past MaxChatLength and its end was dropped
};

// What the receiving side can take from the peer at this point of the game.
struct WireExpect {
    qint16 lenOfNum = 0;           // N as the receiving side holds it now
    bool numberPossible = false;   // the peer's NUM of this game has not arrived yet
    bool guessPossible = false;    // the peer is to move: its NNN may come now
};

// Finds the message boundaries in what the peer sends. The wire has no framing and TCP merges
// quick sends and splits long ones, so the boundaries come from the tags, the payload lengths
// that are known, the arrivals (what one read of the socket gives) and the way a typing sender
// makes its texts:
//
// - Outside a chat, a tag starts a message: CCC takes the number after it (blanks, sign,
//   digits, point, exponent), NUM and NNN take N digits, TTT opens a chat. Bytes that start
//   no message are dropped; a number that is too short or holds a non-digit is dropped.
// - A chat runs to the end of its arrival and on into the next ones, so a long chat that comes
//   in pieces is one chat. What follows a TTT up to the end of the data (the chat run) may hold
//   further messages: chats at any TTT in it, a NUM or NNN of N digits where that message is
//   possible now (the peer's number has not arrived; the peer is to move; one of each). Every
//   way of cutting the run into such messages is a reading of it; after a NUM or NNN the next
//   message starts at once, and the last one runs to the end (a chat, or the first characters
//   of a NUM or NNN that the next arrival completes).
// - The reading taken is the one a typing sender makes: it sends its whole text after every
//   edit, so each chat text of the run is one edit of the chat text before it, starting from
//   the text last shown. A keystroke (one character or a line break typed, any selection
//   deleted or replaced by one character) is a small edit, a paste a large one, and an
//   unchanged text is no edit at all (the sender sends only on a change). Readings compare, in
//   this order, by unchanged texts, by the message starts at an arrival's start left inside a
//   chat (TCP seldom cuts a short send, so an arrival that begins with a tag nearly always
//   begins a message), and by the weight of their edits (one table, EditWeights in
//   net/chat_run_reading.cpp: a keystroke weighs least, a paste more by its size and the tags
//   in it, and every message a little of its own). The first reading of the best stands.
//   Every message of it but the last is final; the last, when it is a chat, is shown as far as
//   it has come and read again, from the text before it, with the next arrival.
// - A chat and a guess merged give both (the chat is one edit of the text shown, the chat with
//   the guess in it a paste); NNN with digits typed as chat stays chat (each text one keystroke
//   from the one before, where reading a guess would need an edit that deletes its tag).
// - What the rule cannot tell apart, because the bytes are the same:
//   - a paste that ends in the shape of a possible guess or number, arriving alone, against a
//     chat of one keystroke merged with that move: read as the chat and the move, which keeps
//     a real move; our sender holds such a paste until the game makes it safe;
//   - a chat emptied (or cut back to its part before NNN) and a guess merged with it, against
//     a chat that gains one digit after NNN: read as the chat (the smaller edit); a peer that
//     follows the format loses that move, and the game waits for it;
//   - a long chat that TCP cuts just before a TTT inside it: read as two chats, the second
//     shown until the next send;
//   - a run with more places where a message may start than its reading can weigh in time
//     (MaxStarts, fewer in a long run: junk, or many merged texts made of TTT): only the TTTs
//     at the arrivals' starts and the places of possible moves count.
//
// Everything is untrusted and the text kept is bounded: a chat at most MaxChatLength
// characters (the rest dropped, the message marked cut), a CCC number at most MaxCccRun.
//
// Widget-free. A message is taken out of the buffer before it is handed out, so a handler may
// run a nested event loop; Feed comes only once Next has returned nothing.
class WireReceiver {
public:
    static constexpr qsizetype MaxChatLength = 65500;
    static constexpr qsizetype MaxCccRun = 16;
    static constexpr qsizetype MaxStarts = 48;

    // One arrival.
    void Feed(QString arrival);

    // The next message. A chat that reaches the end of the arrival is handed out at once and
    // again, longer, when a continuation arrives; a chat that the next one replaces within
    // the same data is not handed out at all.
    std::optional<WireMessage> Next(const WireExpect& expect);

    void Reset();

    // Whether "TTT" + chat, sent after "TTT" + previous (which the peer shows, or which may
    // merge with it, after beforePrevious), reads at a peer of ours that expects what `peer`
    // says as nothing but that chat: alone, merged with the previous text, or cut right after
    // the shape of a move inside it.
    static bool ReadsAsChatOnly(QStringView chat, QStringView previous, QStringView beforePrevious,
                                const WireExpect& peer);

private:
    // The chats of a run that may still change with the next arrival: the last one's
    // predecessor (or the text before the run) and the texts before both.
    struct OpenChats {
        int previousChat;
        QString previousText;
        QString earlierText;
    };
    void ReadRun(const WireExpect& expect);
    // A run with more places than its reading can weigh in time, read up to `cut` first.
    void ReadRunInParts(const WireExpect& expect, qsizetype cut);
    // The last chat, and the one before it unless that one ran past the limit, stay in the
    // run to be read again, from the text before them.
    void KeepOpen(const chat_run::Reading& r, int last, const OpenChats& open);
    void Emit(WireMessage message);
    void DropJunk();
    void Consume(qsizetype count);

    QString buf;                        // what has arrived outside a chat run
    QList<qsizetype> bufArrivals;       // where arrivals began inside buf
    bool chatOpen = false;              // a chat run is open: run begins with its TTT
    QString run;                        // the chat run, read again with every arrival
    QList<qsizetype> arrivalStarts;     // where arrivals began inside the run
    bool runDirty = false;              // data came since the run was last read
    bool runCut = false;                // the run's first chat ran past MaxChatLength
    qsizetype plainUntil = 0;           // no message starts in the run before this, but at 0
    QString before;                     // the chat text before the run's first chat
    std::optional<QString> chatShown;   // the chat text as last handed out
    QList<WireMessage> ready;           // read, not yet handed out
};
