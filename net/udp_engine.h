// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/discovery_table.h"
#include "net/net_engine.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <vector>

class QUdpSocket;

// Discovery by a small UDP datagram, repeated every second while the server listens: no
// daemon needed, the same on Linux and Windows.
class UdpDiscoveryEngine : public QObject, public DiscoveryEngine {
public:
    UdpDiscoveryEngine(const UdpDiscoveryConfig& config, DiscoveryEvents& events);
    ~UdpDiscoveryEngine() override;

    void StartAnnouncing(const ServerAnnouncement& announcement) override;
    void StopAnnouncing() override;
    bool Announcing() const override { return announcing; }

    void StartWatching() override;
    void StopWatching() override;
    bool Watching() const override { return watching; }
    QList<FoundServer> Servers() const override { return table.Servers(); }

    // Datagrams read since watching began.
    qint64 DatagramsRead() const override { return read; }

    static constexpr int BatchPerEvent = 256;   // then the event loop gets its turn

private:
    void Announce(bool bye);
    void ReadPending(QUdpSocket* socket);
    void Changed();

    UdpDiscoveryConfig cfg;
    QList<QHostAddress> destinations;
    DiscoveryEvents& events;
    ServerAnnouncement current;
    bool announcing = false;
    bool watching = false;
    std::vector<QUdpSocket*> senders;
    std::vector<QUdpSocket*> listeners;
    QTimer announceTimer;
    QTimer expireTimer;
    QTimer notifyTimer;   // one list update for many datagrams
    QElapsedTimer clock;
    DiscoveryTable table;
    qint64 read = 0;
};
