// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// One message found in the byte stream from the peer.
struct WireMessage {
    enum Kind { Ccc, Num, Nnn, Ttt };
    Kind kind;
    QString payload;
    bool cut = false;  // Ttt: the peer's text ran past MaxChatLength and its end was dropped
};

// What the receiving side can take from the peer at this point of the game.
struct WireExpect {
    qint16 lenOfNum = 0;          // N as the receiving side holds it now
    bool numberPossible = false;  // the peer's NUM of this game has not arrived yet
    bool guessPossible = false;   // the peer is to move: its NNN may come now
};

// Finds the message boundaries in what the peer sends. The wire has no framing and TCP merges
// quick sends and splits long ones, so the boundaries come from the tags, the payload lengths
// that are known and the arrivals (what one read of the socket gives), under this rule:
//
// - Outside a chat, a tag starts a message: CCC takes the number after it (blanks, sign,
//   digits, point, exponent), NUM and NNN take N digits, TTT opens a chat. Bytes that start
//   no message are dropped; a number that is too short or holds a non-digit is dropped.
// - A chat runs to the end of its arrival and on into the next ones, so a long chat that comes
//   in pieces is one chat. Inside a chat a message starts only
//   - with NUM or NNN where that message is possible now (the peer's number has not arrived;
//     the peer is to move) and the rest of the arrival from there parses, message by message
//     with the state advancing, as complete messages to its end (a last chat may run to the
//     end); so a chat and a guess merged into one arrival still give both;
//   - with TTT only at the start of an arrival (a tag cut by the arrival's start counts
//     there too): one chat that holds "TTT" stays one chat;
//   - never with CCC, which is only ever the first message of a connection.
// - Our own sender keeps to this rule: it holds back a chat text that holds the shape of a
//   number or guess the peer could take now (ReadsAsChatOnly: wherever an arrival may end,
//   such a shape could read as a move) until the game makes it safe, sends at most every
//   100 ms so that its texts do not merge into one arrival, and resends the last text once
//   after a pause, so that two texts that merged all the same show as the last one.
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

    // One arrival.
    void Feed(QString arrival);

    // The next message. A chat that reaches the end of the arrival is handed out at once and
    // again, longer, when a continuation arrives; a chat that the next one replaces within
    // the same data is not handed out at all.
    std::optional<WireMessage> Next(const WireExpect& expect);

    void Reset();
    qsizetype Buffered() const { return buf.size() + chat.size() + tail.size(); }

    // Whether "TTT" + chat, arriving whole or cut anywhere, reads as nothing but that chat at
    // a peer of ours that expects what `peer` says.
    static bool ReadsAsChatOnly(QStringView chat, const WireExpect& peer);

private:
    void AppendToChat(QStringView piece);
    std::optional<WireMessage> CloseChat();
    void DropJunk();

    QString buf;                       // what has arrived and is not yet part of a message
    bool chatOpen = false;             // a chat runs on until a message starts
    bool freshArrival = false;         // buf begins a new arrival inside the open chat
    QString chat;                      // its text so far, at most MaxChatLength characters
    bool chatCut = false;              // characters of it were dropped beyond the limit
    QString tail;                      // its last characters, where a message may yet begin
    std::optional<QString> chatShown;  // its text as last handed out
};
