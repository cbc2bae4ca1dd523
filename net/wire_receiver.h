// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// One message found in the byte stream from the peer.
struct WireMessage {
    enum Kind { Ccc, Num, Nnn, Ttt };
    Kind kind;
    QString payload;
};

// Finds the message boundaries in what the peer sends. The wire has no framing, and TCP merges
// quick sends and splits long ones, so the boundaries come from the tags and the payload
// lengths that are known: CCC takes its digits, NUM and NNN take N digits, and a chat text
// runs to the next message start or to the end of what has arrived, a later continuation
// extending it. Everything is untrusted: bytes that start no message are dropped, a number
// that is too short or holds a non-digit is dropped, digits beyond N are dropped, and the
// text kept is bounded (a chat text at most MaxChatLength characters).
//
// Widget-free and re-entrant between calls of Next: a message is taken out of the buffer
// before it is handed out, so a handler may run a nested event loop that feeds and drains.
class WireReceiver {
public:
    static constexpr qsizetype MaxChatLength = 65500;
    static constexpr qsizetype MaxCccDigits = 10;

    void Feed(QString chunk);

    // The next message, given N as the receiving side holds it now (outside 1..8: a digit run
    // of up to 8). A chat text that reaches the end of what has arrived is handed out at once
    // and again, longer, when a continuation arrives; an earlier chat that a later one in the
    // same data replaces is not handed out at all.
    std::optional<WireMessage> Next(qint16 lenOfNum);

    void Reset();
    qsizetype Buffered() const { return buf.size() + chat.size() + tail.size(); }

private:
    void AppendToChat(const QString& piece);
    std::optional<WireMessage> CloseChat();
    void DropJunk();

    QString buf;                       // what has arrived and is not yet part of a message
    bool chatOpen = false;             // a chat text runs on until a message starts
    QString chat;                      // its text so far, at most MaxChatLength characters
    qsizetype chatStreamLen = 0;       // characters it has taken from the stream, dropped ones too
    QString tail;                      // the last of those, where a message may yet begin
    std::optional<QString> chatShown;  // its text as last handed out
};
