// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QTcpServer;
class QTcpSocket;

// The window's one TCP socket: it listens, takes the accepted connection, connects,
// sends and receives; there is never more than one connection. Events arrive on the
// GUI thread through the event loop.
class Winsock : public QObject {
    Q_OBJECT
public:
    // State numbers of the classic socket control; the game relies on 0 and 7.
    enum StateCode {
        sckClosed = 0, sckOpen = 1, sckListening = 2, sckConnectionPending = 3,
        sckResolvingHost = 4, sckHostResolved = 5, sckConnecting = 6,
        sckConnected = 7, sckClosing = 8, sckError = 9
    };

    // Why a connection attempt came to nothing.
    enum class ConnectFailure { Refused, HostNotFound, Unreachable, NoAnswer };

    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    QString LocalIP() const;
    qint32 LocalPort() const;
    void SetLocalPort(qint32 port);
    int State() const;

    bool Listen();                                   // false: the port cannot be used
    bool ListenDenied() const { return listenDenied; }  // the last Listen lacked the privilege
    void Connect(const QString& remoteHost, qint32 remotePort);
    void Accept(qint32 requestId);
    void SendData(const QString& text);              // one message, Windows-1251 on the wire
    // What has arrived, decoded: everything, or at most maxBytes of it.
    QString GetData(qint64 maxBytes = -1);
    qint64 BytesAvailable() const;
    void Close();

    // The socket reads at most this much ahead of the program; beyond it TCP holds the peer
    // back, so memory stays bounded whatever it sends.
    static constexpr qint64 ReadBufferBytes = 256 * 1024;

    // How long a connection attempt may go unanswered before it counts as failed.
    void SetConnectTimeout(int milliseconds) { connectTimeoutMs = milliseconds; }

signals:
    void ConnectionRequest(qint32 requestId);
    void DataArrival(qint32 bytesTotal);
    void Closed();                                   // the peer has closed the connection
    void ConnectFailed(Winsock::ConnectFailure reason);
    void ListeningChanged(bool listening);           // for the announcement on the local network

private:
    void OnNewConnection();
    void Adopt(QTcpSocket* socket);
    void OnSocketError();
    void OnPeerGone();
    void DropSocket();

    qint32 localPort = 0;
    QTcpServer* server = nullptr;
    QPointer<QTcpSocket> socket;
    bool connecting = false;       // an attempt of Connect, until it succeeds or fails
    bool peerGone = false;         // the peer closed or the connection broke
    bool failed = false;           // the last attempt failed
    bool listenDenied = false;     // the last Listen was refused for lack of privilege
    QHash<qint32, QTcpSocket*> pending;  // connection requests not yet accepted
    qint32 nextRequestId = 1;
    QTimer connectTimer;
    int connectTimeoutMs = 10000;
};
