// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_engine.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

// The socket behind Winsock, on Qt Network: it listens, takes the accepted connection,
// connects, sends and receives; there is never more than one connection. Events arrive on
// the GUI thread through the event loop.
class TcpSocketEngine : public QObject, public SocketEngine {
public:
    explicit TcpSocketEngine(SocketEvents& events);
    ~TcpSocketEngine() override;

    int State() const override;
    bool Listen(qint32 port, bool* denied) override;
    void Connect(const QString& remoteHost, qint32 remotePort, int timeoutMs) override;
    void Accept(qint32 requestId) override;
    void Write(const QByteArray& bytes) override;
    QByteArray Read(qint64 maxBytes) override;
    qint64 BytesAvailable() const override;
    void Close() override;

    static QString FirstLocalIP();
    // The first global IPv6 address of an interface that is up; empty for none.
    static QString GlobalIPv6();

private:
    void OnNewConnection();
    void Adopt(QTcpSocket* socket);
    void OnSocketError();
    void OnPeerGone();
    void DropSocket();
    void Fail(int reason);

    SocketEvents& events;
    QTcpServer* server = nullptr;
    QPointer<QTcpSocket> socket;
    bool connecting = false;              // an attempt of Connect, until it succeeds or fails
    bool peerGone = false;                // the peer closed or the connection broke
    bool failed = false;                  // the last attempt failed
    QHash<qint32, QTcpSocket*> pending;   // connection requests not yet accepted
    qint32 nextRequestId = 1;
    QTimer connectTimer;
};
