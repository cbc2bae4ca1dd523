// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/discovery_records.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <optional>

// The announcement datagram: short UTF-8 lines, the tag first, then key=value lines.
//   TSIFROLOV/1
//   host=desk
//   family=IPv4
//   port=183
//   digits=4
//   version=1.4.11
//   id=5f0c9a1e27b4d803
// A last line "bye" says the server has stopped listening. Unknown keys are skipped, so a
// later version may add some.
namespace AnnouncementCodec {
constexpr qsizetype MaxDatagram = 512;
constexpr qsizetype MaxHostLength = 63;
constexpr qsizetype MaxVersionLength = 15;
constexpr qsizetype MaxIdLength = 16;   // hexadecimal digits

struct Parsed {
    ServerAnnouncement announcement;
    QAbstractSocket::NetworkLayerProtocol family = QAbstractSocket::UnknownNetworkLayerProtocol;
    bool bye = false;
};

QByteArray Encode(const QByteArray& tag, const ServerAnnouncement& a, QAbstractSocket::NetworkLayerProtocol family,
                  bool bye);
// Anything malformed, too long, of another tag or with a value out of range gives nothing.
std::optional<Parsed> Decode(const QByteArray& tag, const QByteArray& datagram);
// A host name fit to show: control and format characters become "?", at most MaxHostLength.
QString CleanHost(const QString& host);
}

// The servers seen lately, bounded in number and in the rate at which new ones are taken.
// Times are milliseconds of a monotonic clock, handed in so tests control them.
class DiscoveryTable {
public:
    static constexpr qsizetype MaxEntries = 32;
    static constexpr int NewEntriesPerSecond = 20;

    explicit DiscoveryTable(qint64 lifetimeMs = 4000) : lifetime(lifetimeMs) {}

    // Announcements of this id (our own, while we listen) are passed over.
    void SetOwnId(const QByteArray& id) { ownId = id; }

    // One datagram from sender; true when the list of servers changed.
    bool Offer(const QByteArray& tag, const QByteArray& datagram, const QHostAddress& sender, qint64 now);
    // Drops the servers not heard from for the lifetime; true when any went.
    bool Expire(qint64 now);
    void Clear() { entries.clear(); }

    // Oldest first, each server once: heard over several interfaces it keeps the address it
    // was first heard from, over IPv4 and IPv6 the IPv4 one.
    QList<FoundServer> Servers() const;
    qsizetype Size() const { return entries.size(); }

private:
    struct Entry {
        FoundServer server;
        QHostAddress sender;   // what server.address shows
        QByteArray id;
        qint64 lastSeen = 0;
    };
    qint64 lifetime;
    QList<Entry> entries;
    QByteArray ownId;
    qint64 windowStart = 0;   // the second in which new entries are counted
    int newInWindow = 0;
};
