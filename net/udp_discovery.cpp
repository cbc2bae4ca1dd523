// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/udp_discovery.h"

#include "net/net_module.h"

UdpDiscoveryConfig UdpDiscoveryConfig::ForThisBuild()
{
    UdpDiscoveryConfig c;
#ifdef TSIF_DISCOVERY_TRIAL_ADDRESS
    c.destinations = {QStringLiteral(TSIF_DISCOVERY_TRIAL_ADDRESS)};
    c.port = quint16(TSIF_DISCOVERY_TRIAL_PORT);
#else
    c.destinations = {QStringLiteral("239.255.18.83"), QStringLiteral("ff02::1883")};
#endif
    return c;
}

UdpDiscoveryConfig UdpDiscoveryConfig::Loopback(quint16 port, const QByteArray& tag)
{
    UdpDiscoveryConfig c;
    // Loopback's broadcast address reaches every copy that watches on this computer, as a
    // multicast group does on the network; a plain 127.0.0.1 would reach only one of them.
    c.destinations = {QStringLiteral("127.255.255.255")};
    c.port = port;
    c.tag = tag;
    return c;
}

UdpDiscovery::UdpDiscovery(UdpDiscoveryConfig config, QObject* parent) : Discovery(parent), cfg(std::move(config))
{}

UdpDiscovery::~UdpDiscovery()
{
    // The engine says goodbye for a server that still announces, without a word to the window.
    blockSignals(true);
    engine.reset();
}

bool UdpDiscovery::Ready()
{
    if (!engine) {
        if (const NetEngine* module = NetModule::Engine())
            engine.reset(module->NewDiscovery(cfg, *this));
    }
    return engine != nullptr;
}

void UdpDiscovery::StartAnnouncing(const ServerAnnouncement& announcement)
{
    if (Ready())
        engine->StartAnnouncing(announcement);
}

void UdpDiscovery::StopAnnouncing()
{
    if (engine)
        engine->StopAnnouncing();
}

void UdpDiscovery::StartWatching()
{
    if (Ready())
        engine->StartWatching();
}

void UdpDiscovery::StopWatching()
{
    if (engine)
        engine->StopWatching();
}
