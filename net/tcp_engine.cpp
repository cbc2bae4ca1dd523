// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/tcp_engine.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace {
bool ValidPort(qint32 port)
{
    return port >= 1 && port <= 65535;
}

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

TcpSocketEngine::TcpSocketEngine(SocketEvents& sink) : events(sink)
{
    connectTimer.setSingleShot(true);
    connect(&connectTimer, &QTimer::timeout, this, [this] {
        if (connecting)
            Fail(int(SocketConnectFailure::NoAnswer));
    });
}

// The owner closes first; what is left goes without a word to it.
TcpSocketEngine::~TcpSocketEngine()
{
    connectTimer.stop();
    // The sockets go with this object, and nothing they report on the way reaches it.
    for (QObject* child : children())
        child->disconnect(this);
}

void TcpSocketEngine::Fail(int reason)
{
    DropSocket();
    failed = true;
    events.OnConnectFailed(reason);
}

namespace {
// The first address that fits of an interface that is up, other than the loopback.
QHostAddress FirstAddress(const std::function<bool(const QHostAddress&)>& fits)
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = nic.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            if (fits(entry.ip()))
                return entry.ip();
        }
    }
    return QHostAddress();
}
}

QString TcpSocketEngine::FirstLocalIP()
{
    const QHostAddress ip = FirstAddress(
        [](const QHostAddress& a) { return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback(); });
    return ip.isNull() ? QStringLiteral("127.0.0.1") : ip.toString();
}

QString TcpSocketEngine::GlobalIPv6()
{
    // fc00::/7 and the documentation range are no use to a player elsewhere.
    const QHostAddress ip = FirstAddress([](const QHostAddress& a) {
        return a.protocol() == QAbstractSocket::IPv6Protocol && a.isGlobal() && !a.isUniqueLocalUnicast()
               && !a.isInSubnet(QHostAddress(QStringLiteral("2001:db8::")), 32);
    });
    return ip.isNull() ? QString() : ip.toString();
}

int TcpSocketEngine::State() const
{
    using enum SocketStateCode;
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

bool TcpSocketEngine::Listen(qint32 localPort, bool* denied)
{
    Close();
    *denied = false;
    if (!ValidPort(localPort))
        return false;
    server = new QTcpServer(this);
    connect(server, &QTcpServer::newConnection, this, &TcpSocketEngine::OnNewConnection);
    // Any: every local address, IPv4 and IPv6 alike.
    if (!server->listen(QHostAddress::Any, quint16(localPort))) {
        // A port refused for lack of privilege: the kernel answers EACCES; authbind, which
        // starts the installed game, answers EPERM for a port it does not allow, which Qt
        // reports as an unknown error.
        const QAbstractSocket::SocketError error = server->serverError();
        *denied = error == QAbstractSocket::SocketAccessError
                  || (error == QAbstractSocket::UnknownSocketError && localPort < 1024);
        delete server;
        server = nullptr;
        return false;
    }
    events.OnListeningChanged(true);
    return true;
}

void TcpSocketEngine::OnNewConnection()
{
    while (server && server->hasPendingConnections()) {
        QTcpSocket* request = server->nextPendingConnection();
        request->setParent(this);
        request->setReadBufferSize(SocketReadBufferBytes);
        const qint32 id = nextRequestId++;
        pending.insert(id, request);
        events.OnConnectionRequest(id);
        // A request the handler did not take is closed at once, so the caller is not left
        // hanging on a connection nobody serves.
        if (QTcpSocket* left = pending.take(id)) {
            left->abort();
            left->deleteLater();
        }
    }
}

void TcpSocketEngine::Accept(qint32 requestId)
{
    QTcpSocket* request = pending.take(requestId);
    if (!request)
        return;
    if (server) {
        server->close();
        server->deleteLater();
        server = nullptr;
        events.OnListeningChanged(false);
    }
    DropSocket();
    failed = false;
    Adopt(request);
    if (request->state() != QAbstractSocket::ConnectedState)
        OnPeerGone();
}

void TcpSocketEngine::Adopt(QTcpSocket* s)
{
    socket = s;
    peerGone = false;
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    s->setReadBufferSize(SocketReadBufferBytes);
    connect(s, &QIODevice::readyRead, this, [this] {
        if (socket)
            events.OnDataArrival(qint32(qMin<qint64>(socket->bytesAvailable(), INT32_MAX)));
    });
    connect(s, &QAbstractSocket::connected, this, [this] {
        connecting = false;
        connectTimer.stop();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    });
    connect(s, &QAbstractSocket::disconnected, this, &TcpSocketEngine::OnPeerGone);
    connect(s, &QAbstractSocket::errorOccurred, this, &TcpSocketEngine::OnSocketError);
}

void TcpSocketEngine::Connect(const QString& remoteHost, qint32 remotePort, int timeoutMs)
{
    Close();
    failed = false;
    connecting = true;
    auto* s = new QTcpSocket(this);
    Adopt(s);
    connectTimer.start(timeoutMs);
    if (!ValidPort(remotePort)) {
        // Reported from the event loop, as every other failure of an attempt.
        QTimer::singleShot(0, this, [this, s] {
            if (socket == s && connecting)
                Fail(int(SocketConnectFailure::Unreachable));
        });
        return;
    }
    // A bracketed IPv6 literal, as in a URL, is taken for the address inside.
    QString host = remoteHost;
    if (host.size() > 2 && host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    s->connectToHost(host, quint16(remotePort));
}

void TcpSocketEngine::OnSocketError()
{
    if (!socket)
        return;
    if (connecting) {
        using F = SocketConnectFailure;
        F reason = F::Unreachable;
        switch (socket->error()) {
        case QAbstractSocket::ConnectionRefusedError: reason = F::Refused; break;
        case QAbstractSocket::HostNotFoundError: reason = F::HostNotFound; break;
        case QAbstractSocket::SocketTimeoutError: reason = F::NoAnswer; break;
        default: break;
        }
        Fail(int(reason));
        return;
    }
    // A connection that breaks ends like one the peer closed.
    OnPeerGone();
}

void TcpSocketEngine::OnPeerGone()
{
    if (!socket || peerGone || connecting)
        return;
    // Whatever arrived before the close is handed out first.
    if (socket->bytesAvailable() > 0)
        events.OnDataArrival(qint32(qMin<qint64>(socket->bytesAvailable(), INT32_MAX)));
    if (!socket || peerGone)
        return;
    peerGone = true;
    events.OnClosed();
}

void TcpSocketEngine::Write(const QByteArray& bytes)
{
    if (socket && !peerGone && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(bytes);
}

QByteArray TcpSocketEngine::Read(qint64 maxBytes)
{
    if (!socket)
        return {};
    return maxBytes < 0 ? socket->readAll() : socket->read(maxBytes);
}

qint64 TcpSocketEngine::BytesAvailable() const
{
    return socket ? socket->bytesAvailable() : 0;
}

void TcpSocketEngine::DropSocket()
{
    connecting = false;
    connectTimer.stop();
    QTcpSocket* s = socket;
    socket = nullptr;
    peerGone = false;
    Retire(s);
}

void TcpSocketEngine::Close()
{
    if (server) {
        server->close();
        server->deleteLater();
        server = nullptr;
        events.OnListeningChanged(false);
    }
    failed = false;
    DropSocket();
}
