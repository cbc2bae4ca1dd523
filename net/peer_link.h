// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/winsock.h"
#include "net/wire_receiver.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// The one connection to the peer: the socket, the receipt of what arrives and the one writer
// of the four messages. Everything this side sends goes out through here, everything the
// peer sends comes in through here.
//
// Receipt runs outside the socket's read handler, in slices of bounded size and time, so the
// window keeps answering under any flood; a handler of what arrived may open a box only
// later, from the event loop, so that receipt goes on while it is open.
//
// A guess or number and a chat text never leave right behind each other: a peer that takes
// each arrival as one message must get them apart.
class PeerLink : public QObject {
    Q_OBJECT
public:
    explicit PeerLink(QObject* parent = nullptr);
    ~PeerLink() override;

    Winsock& Socket() { return sock; }
    bool Connected() const { return SocketState() == Winsock::sckConnected; }

    // What the peer can send now; read anew for every message, as a CCC changes it.
    void SetExpect(std::function<WireExpect()> expect) { expectNow = std::move(expect); }

    // The four messages. The length goes out at once, as the first thing of a connection;
    // the others return false, sending nothing, when there is no connection.
    void SendLength(qint16 lenOfNum);
    bool SendNumber(const QString& number);
    bool SendGuess(const QString& guess);
    bool SendChat(const QString& wireText);

    // The server takes the connection asked for; an open one closes first.
    void Accept(qint32 requestId);
    // What waits for its gap goes out (nothing follows it to merge with), then the
    // connection closes.
    void Drop();
    // The connection closes at once; what waits for its gap is not sent.
    void Close() { sock.Close(); }

    static QString NotConnectedText();

    // Bytes taken from the socket per slice of receipt (all it holds: the read is one arrival),
    // and the time a slice may run.
    static constexpr qint64 SliceBytes = Winsock::ReadBufferBytes;
    static constexpr int SliceMs = 8;

signals:
    void LengthArrived(const QString& text);           // CCC, the number as it came
    void NumberArrived(const QString& number);         // NUM
    void GuessArrived(const QString& guess);           // NNN
    void ChatArrived(const QString& text, bool cut);   // TTT, the whole text shown
    // A new connection, or none: nothing received or waiting before it counts.
    void Restarted();

protected:
    // The socket's state and its send, the only ways out of the writer.
    virtual int SocketState() const { return sock.State(); }
    virtual void Write(const QString& message) { sock.SendData(message); }

private:
    bool Send(const QString& message);
    void Restart();
    void ScheduleReceipt();
    void ReceiveSlice();
    void Dispatch(const WireMessage& message);
    bool GapDue(const QString& message) const;
    void SendNow(const QString& message);
    void FlushOutbox();

    Winsock sock{this};
    std::function<WireExpect()> expectNow;
    WireReceiver receiver;
    bool receiptQueued = false;   // a slice of receipt is due from the event loop
    bool draining = false;        // the receiver holds an arrival not yet fully handled
    quint64 connection = 0;       // counts connections, so old receipt work is dropped

    QList<QString> outbox;   // messages waiting for their gap, in order
    QTimer outTimer;
    QElapsedTimer lastSend;
    bool lastSendChat = false;   // the last message sent was a chat text
};
