// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/discovery.h"
#include "net/discovery_table.h"

#include <QElapsedTimer>
#include <QTimer>
#include <vector>

class QUdpSocket;

// Where announcements go and where they are watched for.
struct UdpDiscoveryConfig {
    // Multicast groups of the local segment (sent with TTL 1 on every interface that can), or
    // loopback addresses for tests and trials on one machine. Any other address is refused.
    QList<QHostAddress> destinations;
    quint16 port = 18383;
    QByteArray tag = QByteArrayLiteral("TSIFROLOV/1");
    int intervalMs = 1000;     // between two announcements
    int lifetimeMs = 4000;     // a server not heard from for this long leaves the list

    // 239.255.18.83 and ff02::1883 on UDP 18383; a build configured with a trial address
    // (loopback only, best 127.255.255.255) uses that one instead.
    static UdpDiscoveryConfig ForThisBuild();
    static UdpDiscoveryConfig Loopback(quint16 port, const QByteArray& tag);
};

// Discovery by a small UDP datagram, repeated every second while the server listens: no
// daemon needed, the same on Linux and Windows.
class UdpDiscovery : public Discovery {
    Q_OBJECT
public:
    explicit UdpDiscovery(UdpDiscoveryConfig config, QObject* parent = nullptr);
    ~UdpDiscovery() override;

    void StartAnnouncing(const ServerAnnouncement& announcement) override;
    void StopAnnouncing() override;
    bool Announcing() const override { return announcing; }

    void StartWatching() override;
    void StopWatching() override;
    bool Watching() const override { return watching; }
    QList<FoundServer> Servers() const override { return table.Servers(); }

    // Datagrams read since watching began.
    qint64 DatagramsRead() const { return read; }

    static constexpr int BatchPerEvent = 64;      // then the event loop gets its turn

private:
    void Announce(bool bye);
    void ReadPending(QUdpSocket* socket);
    void Changed();

    UdpDiscoveryConfig cfg;
    ServerAnnouncement current;
    bool announcing = false;
    bool watching = false;
    std::vector<QUdpSocket*> senders;
    std::vector<QUdpSocket*> listeners;
    QTimer announceTimer;
    QTimer expireTimer;
    QTimer notifyTimer;          // one list update for many datagrams
    QElapsedTimer clock;
    DiscoveryTable table;
    qint64 read = 0;
};
