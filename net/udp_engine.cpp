// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/udp_engine.h"

#include <QNetworkDatagram>
#include <QVariant>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QUdpSocket>

namespace {
// Only the local segment: multicast leaves with TTL 1, loopback never leaves at all.
bool Allowed(const QHostAddress& a)
{
    return a.isMulticast() || a.isLoopback();
}

QHostAddress AnyOf(QAbstractSocket::NetworkLayerProtocol family)
{
    return family == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::AnyIPv6)
                                                   : QHostAddress(QHostAddress::AnyIPv4);
}

// The interfaces a multicast of this family can leave by.
QList<QNetworkInterface> MulticastInterfaces(QAbstractSocket::NetworkLayerProtocol family)
{
    QList<QNetworkInterface> out;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : all) {
        const auto f = nic.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning)
            || !f.testFlag(QNetworkInterface::CanMulticast) || f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = nic.addressEntries();
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const QNetworkAddressEntry& e) { return e.ip().protocol() == family; }))
            out << nic;
    }
    return out;
}
}

UdpDiscoveryEngine::UdpDiscoveryEngine(const UdpDiscoveryConfig& config, DiscoveryEvents& sink)
    : cfg(config), events(sink), table(cfg.lifetimeMs)
{
    for (const QString& text : std::as_const(cfg.destinations)) {
        const QHostAddress a(text);
        if (Allowed(a))
            destinations << a;
    }
    clock.start();
    connect(&announceTimer, &QTimer::timeout, this, [this] { Announce(false); });
    expireTimer.setInterval(qMax(100, cfg.lifetimeMs / 8));
    connect(&expireTimer, &QTimer::timeout, this, [this] {
        if (table.Expire(clock.elapsed()))
            Changed();
    });
    notifyTimer.setSingleShot(true);
    notifyTimer.setInterval(100);
    connect(&notifyTimer, &QTimer::timeout, this, [this] { events.OnServersChanged(); });
}

UdpDiscoveryEngine::~UdpDiscoveryEngine()
{
    // The clients learn at once that this server is gone; the owner hears nothing more.
    StopAnnouncing();
    notifyTimer.stop();
    for (QUdpSocket* s : listeners)
        delete s;
}

void UdpDiscoveryEngine::StartAnnouncing(const ServerAnnouncement& announcement)
{
    if (announcing)
        StopAnnouncing();
    current = announcement;
    current.id = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    table.SetOwnId(current.id);   // a copy never lists itself
    announcing = true;
    for (const QHostAddress& dest : std::as_const(destinations)) {
        auto* s = new QUdpSocket(this);
        s->bind(AnyOf(dest.protocol()), 0);
        s->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
        s->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);   // copies on this computer
        senders.push_back(s);
    }
    Announce(false);
    announceTimer.start(cfg.intervalMs);
}

void UdpDiscoveryEngine::StopAnnouncing()
{
    if (!announcing)
        return;
    Announce(true);
    announcing = false;
    announceTimer.stop();
    for (QUdpSocket* s : senders)
        delete s;
    senders.clear();
}

void UdpDiscoveryEngine::Announce(bool bye)
{
    for (size_t i = 0; i < senders.size() && i < size_t(destinations.size()); ++i) {
        QUdpSocket* s = senders[i];
        const QHostAddress& dest = destinations[qsizetype(i)];
        const QByteArray datagram = AnnouncementCodec::Encode(cfg.tag, current, dest.protocol(), bye);
        if (dest.isLoopback()) {
            s->writeDatagram(datagram, dest, cfg.port);
            continue;
        }
        const auto nics = MulticastInterfaces(dest.protocol());
        for (const QNetworkInterface& nic : nics) {
            s->setMulticastInterface(nic);
            s->writeDatagram(datagram, dest, cfg.port);
        }
    }
}

void UdpDiscoveryEngine::StartWatching()
{
    if (watching)
        return;
    watching = true;
    read = 0;
    for (const QHostAddress& dest : std::as_const(destinations)) {
        auto* s = new QUdpSocket(this);
        // Every copy on this computer watches the same port.
        const auto mode = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
        const bool bound =
            dest.isLoopback() ? s->bind(dest, cfg.port, mode) : s->bind(AnyOf(dest.protocol()), cfg.port, mode);
        if (!bound) {
            delete s;
            continue;
        }
        if (dest.isMulticast()) {
            const auto nics = MulticastInterfaces(dest.protocol());
            for (const QNetworkInterface& nic : nics)
                s->joinMulticastGroup(dest, nic);
        }
        connect(s, &QUdpSocket::readyRead, this, [this, s] { ReadPending(s); });
        listeners.push_back(s);
    }
    expireTimer.start();
}

void UdpDiscoveryEngine::StopWatching()
{
    if (!watching)
        return;
    watching = false;
    for (QUdpSocket* s : listeners)
        delete s;
    listeners.clear();
    expireTimer.stop();
    notifyTimer.stop();
    const bool had = table.Size() > 0;
    table.Clear();
    if (had)
        events.OnServersChanged();
}

void UdpDiscoveryEngine::ReadPending(QUdpSocket* socket)
{
    // A bounded batch: under a flood the socket's notifier fires again on the next turn of
    // the event loop, and the window paints and takes input in between. Parsing costs less
    // than the read itself, so every datagram is looked at: a flood cannot starve the
    // refreshes of a server already listed.
    // Read into one buffer, with no datagram object per read: under a flood the read is most
    // of the cost.
    bool changed = false;
    char buffer[AnnouncementCodec::MaxDatagram + 1];
    QHostAddress from;
    for (int i = 0; i < BatchPerEvent && socket->hasPendingDatagrams(); ++i) {
        const qint64 size = socket->readDatagram(buffer, sizeof buffer, &from);
        ++read;
        if (size >= 0 && table.Offer(cfg.tag, QByteArray::fromRawData(buffer, size), from, clock.elapsed()))
            changed = true;
    }
    if (changed)
        Changed();
}

void UdpDiscoveryEngine::Changed()
{
    if (!notifyTimer.isActive())
        notifyTimer.start();
}
