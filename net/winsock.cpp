// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/winsock.h"

#include "net/wire_codec.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
bool ValidPort(qint32 port) { return port >= 1 && port <= 65535; }

// Ends a connection without losing what is still queued for the peer; the object goes away
// once closed, or after a grace period if the peer does not take the data.
void Retire(QTcpSocket* s)
{
    if (!s)
        return;
    s->disconnect();
    QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
    s->disconnectFromHost();
    if (s->state() == QAbstractSocket::UnconnectedState) {
        s->deleteLater();
        return;
    }
    QTimer::singleShot(3000, s, [s] {
        s->abort();
        s->deleteLater();
    });
}
}

Winsock::Winsock(QObject* parent) : QObject(parent)
{
    connectTimer.setSingleShot(true);
    connect(&connectTimer, &QTimer::timeout, this, [this] {
        if (!connecting)
            return;
        DropSocket();
        failed = true;
        emit ConnectFailed(ConnectFailure::NoAnswer);
    });
}

Winsock::~Winsock()
{
    // The peer learns of the end like any other close.
    Close();
}

QString Winsock::LocalIP() const
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = nic.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

qint32 Winsock::LocalPort() const { return localPort; }
void Winsock::SetLocalPort(qint32 port) { localPort = port; }

int Winsock::State() const
{
    if (server && server->isListening())
        return sckListening;
    if (!socket)
        return failed ? sckError : sckClosed;
    if (peerGone)
        return sckClosing;
    switch (socket->state()) {
    case QAbstractSocket::HostLookupState: return sckResolvingHost;
    case QAbstractSocket::ConnectingState: return sckConnecting;
    case QAbstractSocket::ConnectedState: return sckConnected;
    case QAbstractSocket::ClosingState: return sckClosing;
    case QAbstractSocket::BoundState: return sckOpen;
    default: return sckError;
    }
}

bool Winsock::Listen()
{
    Close();
    listenDenied = false;
    if (!ValidPort(localPort))
        return false;
    server = new QTcpServer(this);
    connect(server, &QTcpServer::newConnection, this, &Winsock::OnNewConnection);
    // Any: every local address, IPv4 and IPv6 alike.
    if (!server->listen(QHostAddress::Any, quint16(localPort))) {
        listenDenied = server->serverError() == QAbstractSocket::SocketAccessError;
        delete server;
        server = nullptr;
        return false;
    }
    emit ListeningChanged(true);
    return true;
}

void Winsock::OnNewConnection()
{
    while (server && server->hasPendingConnections()) {
        QTcpSocket* request = server->nextPendingConnection();
        request->setParent(this);
        request->setReadBufferSize(ReadBufferBytes);
        const qint32 id = nextRequestId++;
        pending.insert(id, request);
        emit ConnectionRequest(id);
        // A request the handler did not take is closed at once, so the caller is not left
        // hanging on a connection nobody serves.
        if (QTcpSocket* left = pending.take(id)) {
            left->abort();
            left->deleteLater();
        }
    }
}

void Winsock::Accept(qint32 requestId)
{
    QTcpSocket* request = pending.take(requestId);
    if (!request)
        return;
    if (server) {
        server->close();
        server->deleteLater();
        server = nullptr;
        emit ListeningChanged(false);
    }
    DropSocket();
    failed = false;
    Adopt(request);
    if (request->state() != QAbstractSocket::ConnectedState)
        OnPeerGone();
}

void Winsock::Adopt(QTcpSocket* s)
{
    socket = s;
    peerGone = false;
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s->setReadBufferSize(ReadBufferBytes);
    connect(s, &QIODevice::readyRead, this, [this] {
        if (socket)
            emit DataArrival(qint32(qMin<qint64>(socket->bytesAvailable(), INT32_MAX)));
    });
    connect(s, &QAbstractSocket::connected, this, [this] {
        connecting = false;
        connectTimer.stop();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    });
    connect(s, &QAbstractSocket::disconnected, this, &Winsock::OnPeerGone);
    connect(s, &QAbstractSocket::errorOccurred, this, &Winsock::OnSocketError);
}

void Winsock::Connect(const QString& remoteHost, qint32 remotePort)
{
    Close();
    failed = false;
    connecting = true;
    auto* s = new QTcpSocket(this);
    Adopt(s);
    connectTimer.start(connectTimeoutMs);
    if (!ValidPort(remotePort)) {
        // Reported from the event loop, as every other failure of an attempt.
        QTimer::singleShot(0, this, [this, s] {
            if (socket != s || !connecting)
                return;
            DropSocket();
            failed = true;
            emit ConnectFailed(ConnectFailure::Unreachable);
        });
        return;
    }
    // A bracketed IPv6 literal, as in a URL, is taken for the address inside.
    QString host = remoteHost;
    if (host.size() > 2 && host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    s->connectToHost(host, quint16(remotePort));
}

void Winsock::OnSocketError()
{
    if (!socket)
        return;
    if (connecting) {
        ConnectFailure reason = ConnectFailure::Unreachable;
        switch (socket->error()) {
        case QAbstractSocket::ConnectionRefusedError: reason = ConnectFailure::Refused; break;
        case QAbstractSocket::HostNotFoundError: reason = ConnectFailure::HostNotFound; break;
        case QAbstractSocket::SocketTimeoutError: reason = ConnectFailure::NoAnswer; break;
        default: break;
        }
        DropSocket();
        failed = true;
        emit ConnectFailed(reason);
        return;
    }
    // A connection that breaks ends like one the peer closed.
    OnPeerGone();
}

void Winsock::OnPeerGone()
{
    if (!socket || peerGone || connecting)
        return;
    // Whatever arrived before the close is handed out first.
    if (socket->bytesAvailable() > 0)
        emit DataArrival(qint32(qMin<qint64>(socket->bytesAvailable(), INT32_MAX)));
    if (!socket || peerGone)
        return;
    peerGone = true;
    emit Closed();
}

void Winsock::SendData(const QString& text)
{
    if (socket && !peerGone && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(WireCodec::Encode(text));
}

QString Winsock::GetData(qint64 maxBytes)
{
    if (!socket)
        return {};
    return WireCodec::Decode(maxBytes < 0 ? socket->readAll() : socket->read(maxBytes));
}

qint64 Winsock::BytesAvailable() const
{
    return socket ? socket->bytesAvailable() : 0;
}

void Winsock::DropSocket()
{
    connecting = false;
    connectTimer.stop();
    QTcpSocket* s = socket;
    socket = nullptr;
    peerGone = false;
    Retire(s);
}

void Winsock::Close()
{
    if (server) {
        server->close();
        server->deleteLater();
        server = nullptr;
        emit ListeningChanged(false);
    }
    failed = false;
    DropSocket();
}
