// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/discovery.h"
#include "net/net_engine.h"

#include <memory>

// Discovery by a small UDP datagram, repeated every second while the server listens: no
// daemon needed, the same on Linux and Windows. The sockets are in the network module,
// loaded when announcing or watching first begins; without the module nothing is
// announced and no server is found.
class UdpDiscovery : public Discovery, private DiscoveryEvents {
    Q_OBJECT
public:
    explicit UdpDiscovery(UdpDiscoveryConfig config, QObject* parent = nullptr);
    ~UdpDiscovery() override;

    void StartAnnouncing(const ServerAnnouncement& announcement) override;
    void StopAnnouncing() override;
    bool Announcing() const override { return engine && engine->Announcing(); }

    void StartWatching() override;
    void StopWatching() override;
    bool Watching() const override { return engine && engine->Watching(); }
    QList<FoundServer> Servers() const override { return engine ? engine->Servers() : QList<FoundServer>(); }

    // Datagrams read since watching began.
    qint64 DatagramsRead() const { return engine ? engine->DatagramsRead() : 0; }

private:
    bool Ready();
    void OnServersChanged() override { emit ServersChanged(); }

    UdpDiscoveryConfig cfg;
    std::unique_ptr<DiscoveryEngine> engine;
};
