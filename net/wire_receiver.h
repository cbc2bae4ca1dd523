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

    void Feed(const QString& chunk);

    // The next message, given N as the receiving side holds it now (outside 1..8: a digit run
    // of up to 8). A chat text that reaches the end of what has arrived is handed out at once
    // and again, longer, when a continuation arrives; an earlier chat that a later one in the
    // same data replaces is not handed out at all.
    std::optional<WireMessage> Next(qint16 lenOfNum);

    void Reset();
    qsizetype Buffered() const { return buf.size(); }

private:
    enum class Start { No, Maybe, Yes };
    Start StartAt(qsizetype pos, int n) const;
    qsizetype FindStart(qsizetype from, int n) const;
    qsizetype FindTag(qsizetype from) const;
    void DropJunk();

    QString buf;                    // while a chat is open it holds the chat's payload first
    bool chatOpen = false;
    qsizetype scanFrom = 0;         // chat payload positions before this start no message
    std::optional<QString> chatShown;  // the open chat's text as last handed out
};
