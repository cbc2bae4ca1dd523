// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/peer_link.h"

#include <utility>

namespace {
// A guess or number never goes out within this time of a chat text, nor a chat text within it
// of a guess or number. Two sends merge there when the second arrives before the reader has
// taken the first: a reader that stalls (our window's worst stall is under 50 ms) or a first
// segment that is lost and sent again (Linux waits at least 200 ms before it resends).
constexpr int kMoveGapMs = 300;

const QString kLengthTag = QStringLiteral("CCC");
const QString kNumberTag = QStringLiteral("NUM");
const QString kGuessTag = QStringLiteral("NNN");
const QString kChatTag = QStringLiteral("TTT");

bool IsChat(const QString& message)
{
    return message.startsWith(kChatTag);
}
}

PeerLink::PeerLink(QObject* parent) : QObject(parent)
{
    // Qt does not report new data again while the socket's handler runs, so nothing that can
    // wait (a box, a long layout) may run in it: the receipt follows from the event loop.
    connect(&sock, &Winsock::DataArrival, this, &PeerLink::ScheduleReceipt);
    outTimer.setSingleShot(true);
    connect(&outTimer, &QTimer::timeout, this, &PeerLink::FlushOutbox);
}

PeerLink::~PeerLink()
{
    disconnect(&sock, nullptr, this, nullptr);
}

QString PeerLink::NotConnectedText()
{
    return QStringLiteral("Соединение отсутствует");
}

void PeerLink::SendLength(qint16 lenOfNum)
{
    Write(kLengthTag + QString::number(lenOfNum));
}

bool PeerLink::SendNumber(const QString& number)
{
    return Send(kNumberTag + number);
}
bool PeerLink::SendGuess(const QString& guess)
{
    return Send(kGuessTag + guess);
}
bool PeerLink::SendChat(const QString& wireText)
{
    return Send(kChatTag + wireText);
}

void PeerLink::Accept(qint32 requestId)
{
    if (sock.State() != Winsock::sckClosed)
        sock.Close();
    sock.Accept(requestId);
    Restart();
}

void PeerLink::Drop()
{
    if (Connected())
        for (const QString& message : std::exchange(outbox, {}))
            Write(message);
    sock.Close();
    Restart();
}

void PeerLink::Restart()
{
    receiver.Reset();
    draining = false;
    ++connection;
    outbox.clear();
    outTimer.stop();
    lastSend.invalidate();
    emit Restarted();
}

// ---- Receipt ----

void PeerLink::ScheduleReceipt()
{
    if (receiptQueued)
        return;
    receiptQueued = true;
    QMetaObject::invokeMethod(this, &PeerLink::ReceiveSlice, Qt::QueuedConnection);
}

void PeerLink::ReceiveSlice()
{
    receiptQueued = false;
    const quint64 current = connection;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!draining) {
            QString data = sock.GetData(SliceBytes);
            if (data.isEmpty())
                return;
            receiver.Feed(std::move(data));
            draining = true;
        }
        while (auto message = receiver.Next(expectNow ? expectNow() : WireExpect{})) {
            Dispatch(*message);
            if (connection != current)
                return;
            if (clock.elapsed() >= SliceMs) {
                ScheduleReceipt();
                return;
            }
        }
        draining = false;
        if (clock.elapsed() >= SliceMs) {
            if (sock.BytesAvailable() > 0)
                ScheduleReceipt();
            return;
        }
    }
}

void PeerLink::Dispatch(const WireMessage& message)
{
    switch (message.kind) {
    case WireMessage::Ccc: emit LengthArrived(message.payload); break;
    case WireMessage::Num: emit NumberArrived(message.payload); break;
    case WireMessage::Nnn: emit GuessArrived(message.payload); break;
    case WireMessage::Ttt: emit ChatArrived(message.payload, message.cut); break;
    }
}

// ---- The writer ----

// Messages of one kind follow each other at once; a guess or number and a chat keep a gap.
bool PeerLink::Send(const QString& message)
{
    if (!Connected())
        return false;
    if (outbox.isEmpty() && !GapDue(message)) {
        SendNow(message);
        return true;
    }
    outbox << message;
    if (!outTimer.isActive())
        outTimer.start(int(qMax<qint64>(0, kMoveGapMs - lastSend.elapsed())));
    return true;
}

bool PeerLink::GapDue(const QString& message) const
{
    return lastSend.isValid() && IsChat(message) != lastSendChat && lastSend.elapsed() < kMoveGapMs;
}

void PeerLink::SendNow(const QString& message)
{
    Write(message);
    lastSendChat = IsChat(message);
    lastSend.start();
}

void PeerLink::FlushOutbox()
{
    while (!outbox.isEmpty()) {
        if (GapDue(outbox.first())) {
            outTimer.start(int(qMax<qint64>(0, kMoveGapMs - lastSend.elapsed())));
            return;
        }
        if (!Connected()) {
            outbox.clear();
            return;
        }
        SendNow(outbox.takeFirst());
    }
}
