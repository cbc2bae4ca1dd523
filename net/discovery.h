// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/discovery_records.h"

#include <QList>
#include <QObject>

// Finding a game on the local network: a listening server announces itself, a client
// watches for the announcements. Nothing of it touches the game's TCP connection.
class Discovery : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void StartAnnouncing(const ServerAnnouncement& announcement) = 0;
    virtual void StopAnnouncing() = 0;
    virtual bool Announcing() const = 0;

    virtual void StartWatching() = 0;
    virtual void StopWatching() = 0;
    virtual bool Watching() const = 0;
    virtual QList<FoundServer> Servers() const = 0;

signals:
    void ServersChanged();
};
