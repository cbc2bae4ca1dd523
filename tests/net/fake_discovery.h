// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Discovery as the window uses it, with no socket: it records what the window asked for and
// hands out the servers a test sets.

#include "net/discovery.h"

struct FakeDiscovery : Discovery {
    bool announcing = false;
    bool watching = false;
    QList<ServerAnnouncement> announced;   // every StartAnnouncing, in order
    QList<FoundServer> servers;

    void StartAnnouncing(const ServerAnnouncement& a) override
    {
        announcing = true;
        announced << a;
    }
    void StopAnnouncing() override { announcing = false; }
    bool Announcing() const override { return announcing; }
    void StartWatching() override { watching = true; }
    void StopWatching() override { watching = false; }
    bool Watching() const override { return watching; }
    QList<FoundServer> Servers() const override { return watching ? servers : QList<FoundServer>(); }

    void SetServers(QList<FoundServer> list)
    {
        servers = std::move(list);
        emit ServersChanged();
    }
};
