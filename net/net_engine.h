// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The boundary between the program and the network engine, a module loaded at the first
// use of network play, so that a game against the computer never maps the network
// libraries. Only Qt Core types cross it, and calls go through virtual functions both ways:
// the module needs no symbol of the executable, and the executable none of the module but
// its one entry point.

#include "net/discovery_records.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Where announcements go and where they are watched for.
struct UdpDiscoveryConfig {
    // Multicast groups of the local segment (sent with TTL 1 on every interface that can), or
    // loopback addresses for tests and trials on one machine, as text. Any other address is
    // refused.
    QStringList destinations;
    quint16 port = 18383;
    QByteArray tag = QByteArrayLiteral("TSIFROLOV/1");
    int intervalMs = 1000;   // between two announcements
    int lifetimeMs = 4000;   // a server not heard from for this long leaves the list

    // 239.255.18.83 and ff02::1883 on UDP 18383; a build configured with a trial address
    // (loopback only, best 127.255.255.255) uses that one instead.
    static UdpDiscoveryConfig ForThisBuild();
    static UdpDiscoveryConfig Loopback(quint16 port, const QByteArray& tag);
};

// The socket's states as Winsock reports them: the game reads closed (0) and connected (7);
// the others name the steps in between.
enum SocketStateCode {
    sckClosed = 0,
    sckOpen = 1,
    sckListening = 2,
    sckConnectionPending = 3,
    sckResolvingHost = 4,
    sckHostResolved = 5,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,
    sckError = 9
};

// Why a connection attempt came to nothing.
enum class SocketConnectFailure { Refused, HostNotFound, Unreachable, NoAnswer };

// The socket reads at most this much ahead of the program; beyond it TCP holds the peer
// back, so memory stays bounded whatever it sends.
constexpr qint64 SocketReadBufferBytes = 256 * 1024;

// What the TCP engine tells its owner, always on the GUI thread.
class SocketEvents {
public:
    virtual void OnConnectionRequest(qint32 requestId) = 0;
    virtual void OnDataArrival(qint32 bytesTotal) = 0;
    virtual void OnClosed() = 0;
    virtual void OnConnectFailed(int reason) = 0;   // a SocketConnectFailure
    virtual void OnListeningChanged(bool listening) = 0;

protected:
    ~SocketEvents() = default;
};

// The one TCP connection; see Winsock for what each call means.
class SocketEngine {
public:
    virtual ~SocketEngine() = default;
    virtual int State() const = 0;
    virtual bool Listen(qint32 port, bool* denied) = 0;
    virtual void Connect(const QString& remoteHost, qint32 remotePort, int timeoutMs) = 0;
    virtual void Accept(qint32 requestId) = 0;
    virtual void Write(const QByteArray& bytes) = 0;   // only while connected
    virtual QByteArray Read(qint64 maxBytes) = 0;      // maxBytes < 0: everything
    virtual qint64 BytesAvailable() const = 0;
    virtual void Close() = 0;
};

class DiscoveryEvents {
public:
    virtual void OnServersChanged() = 0;

protected:
    ~DiscoveryEvents() = default;
};

class DiscoveryEngine {
public:
    virtual ~DiscoveryEngine() = default;
    virtual void StartAnnouncing(const ServerAnnouncement& announcement) = 0;
    virtual void StopAnnouncing() = 0;
    virtual bool Announcing() const = 0;
    virtual void StartWatching() = 0;
    virtual void StopWatching() = 0;
    virtual bool Watching() const = 0;
    virtual QList<FoundServer> Servers() const = 0;
    virtual qint64 DatagramsRead() const = 0;
};

// Forwarding of the listening port by the home router (UPnP IGD, else NAT-PMP). The router is
// asked off the GUI thread; the answer comes later through PortMapEvents.
struct PortMapRequest {
    quint16 port = 0;         // the listening TCP port, asked for outside as well
    int leaseSeconds = 600;   // a lost program's mapping runs out by itself
    int discoverMs = 1000;    // how long the local network is asked for a router
    // Tests only: the router's description address, asked alone (no discovery, no NAT-PMP);
    // empty for discovery.
    QString rootDescUrl;
};

enum class PortMapOutcome {
    Opened,          // the router forwards the port to this computer
    NoRouter,        // no router answered
    Refused,         // the router answered no; reason says why
    SharedOutside,   // the router's own outside address is private or shared, or it has none
    BadAnswer,       // an answer that does not fit; nothing is counted as ours
};

struct PortMapResult {
    PortMapOutcome outcome = PortMapOutcome::NoRouter;
    QString method;           // "UPnP" or "NAT-PMP"
    QString outsideAddress;   // the router's outside IPv4 address, where it gave one
    quint16 outsidePort = 0;
    QString reason;   // the router's own words or our reading of its answer, plain text
};

class PortMapEvents {
public:
    virtual void OnPortMapResult(const PortMapResult& result) = 0;

protected:
    ~PortMapEvents() = default;
};

class PortMapEngine {
public:
    // Deleting the engine deletes its mapping, waiting a moment for the router's answer.
    virtual ~PortMapEngine() = default;
    // Forwards the port until Close(); a mapping held already goes first.
    virtual void Open(const PortMapRequest& request) = 0;
    // Deletes the mapping made in our name, if any; an attempt under way ends.
    virtual void Close() = 0;
};

// What the module hands out; it lives as long as the process.
class NetEngine {
public:
    virtual SocketEngine* NewSocket(SocketEvents& events) const = 0;
    virtual DiscoveryEngine* NewDiscovery(const UdpDiscoveryConfig& config, DiscoveryEvents& events) const = 0;
    // The first IPv4 address of an interface that is up, other than the loopback.
    virtual QString LocalIP() const = 0;
    // A global IPv6 address of this computer, reachable without a router's help; empty
    // for none.
    virtual QString GlobalIPv6() const = 0;
    virtual PortMapEngine* NewPortMap(PortMapEvents& events) const = 0;

protected:
    ~NetEngine() = default;
};

// Raised whenever a declaration above changes: a module built against another layout is
// refused rather than called.
constexpr int NetEngineInterface = 2;

#define TSIF_NET_STR2(x) #x
#define TSIF_NET_STR(x) TSIF_NET_STR2(x)
// "1.4.11", from the definitions of tsif_version.
#define TSIF_NET_PROGRAM_VERSION                                                                                       \
    TSIF_NET_STR(TSIF_VERSION_MAJOR) "." TSIF_NET_STR(TSIF_VERSION_MINOR) "." TSIF_NET_STR(TSIF_VERSION_REVISION)

// The module's one exported function. It answers only a caller of its own interface and
// program version, and nullptr to any other.
#define TSIF_NET_ENTRY "TsifrolovNetEngine"
using NetEngineEntry = const NetEngine* (*)(int interfaceVersion, const char* programVersion);

#if defined(_WIN32)
#define TSIF_NET_EXPORT __declspec(dllexport)
#else
#define TSIF_NET_EXPORT __attribute__((visibility("default")))
#endif
