// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_engine.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

// The window's one TCP socket: it listens, takes the accepted connection, connects,
// sends and receives; there is never more than one connection. Events arrive on the
// GUI thread through the event loop.
//
// The sockets themselves are in the network module, loaded by the first call that needs
// them; until then the socket is closed, has nothing to read and closes as a no-op.
class Winsock : public QObject, private SocketEvents {
    Q_OBJECT
public:
    // State numbers, shared with the network module; the game reads closed (0) and
    // connected (7).
    using StateCode = SocketStateCode;
    using enum SocketStateCode;
    using ConnectFailure = SocketConnectFailure;

    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    // Loads the network module if that has not been tried yet; false when it is not there
    // or refused, and UnavailableText() then says why.
    bool Ready();
    static QString UnavailableText();

    QString LocalIP() const;
    qint32 LocalPort() const { return localPort; }
    void SetLocalPort(qint32 port) { localPort = port; }
    int State() const;

    bool Listen();                                       // false: the port cannot be used
    bool ListenDenied() const { return listenDenied; }   // the last Listen lacked the privilege
    void Connect(const QString& remoteHost, qint32 remotePort);
    void Accept(qint32 requestId);
    void SendData(const QString& text);   // one message, Windows-1251 on the wire
    // What has arrived, decoded: everything, or at most maxBytes of it.
    QString GetData(qint64 maxBytes = -1);
    qint64 BytesAvailable() const;
    void Close();

    static constexpr qint64 ReadBufferBytes = SocketReadBufferBytes;

    // How long a connection attempt may go unanswered before it counts as failed.
    void SetConnectTimeout(int milliseconds) { connectTimeoutMs = milliseconds; }

signals:
    void ConnectionRequest(qint32 requestId);
    void DataArrival(qint32 bytesTotal);
    void Closed();   // the peer has closed the connection
    void ConnectFailed(Winsock::ConnectFailure reason);
    void ListeningChanged(bool listening);   // for the announcement on the local network
    void ClosedHere();                       // this side ended listening or the connection

private:
    void OnConnectionRequest(qint32 requestId) override { emit ConnectionRequest(requestId); }
    void OnDataArrival(qint32 bytesTotal) override { emit DataArrival(bytesTotal); }
    void OnClosed() override { emit Closed(); }
    void OnConnectFailed(int reason) override { emit ConnectFailed(ConnectFailure(reason)); }
    void OnListeningChanged(bool listening) override { emit ListeningChanged(listening); }

    std::unique_ptr<SocketEngine> engine;
    qint32 localPort = 0;
    bool listenDenied = false;   // the last Listen was refused for lack of privilege
    bool failed = false;         // an attempt failed for want of the module
    int connectTimeoutMs = 10000;
};
