// SPDX-License-Identifier: GPL-3.0-or-later
// The network module's entry: the engine behind Winsock and UdpDiscovery.
#include "net/net_engine.h"
#include "net/port_map_thread.h"
#include "net/tcp_engine.h"
#include "net/udp_engine.h"

#include <cstring>

namespace {
// Hands out the network engine: after a version check the entry function returns one shared,
// stateless Engine, whose New methods each create an object that the caller must delete.
class Engine final : public NetEngine {
public:
    SocketEngine* NewSocket(SocketEvents& events) const override { return new TcpSocketEngine(events); }
    DiscoveryEngine* NewDiscovery(const UdpDiscoveryConfig& config, DiscoveryEvents& events) const override
    {
        return new UdpDiscoveryEngine(config, events);
    }
    QString LocalIP() const override { return TcpSocketEngine::FirstLocalIP(); }
    QString GlobalIPv6() const override { return TcpSocketEngine::GlobalIPv6(); }
    PortMapEngine* NewPortMap(PortMapEvents& events) const override { return new PortMapThread(events); }
};
// Static storage keeps the returned pointer valid after the entry function ends.
const Engine kEngine;
}

extern "C" TSIF_NET_EXPORT const NetEngine* TsifrolovNetEngine(int interfaceVersion, const char* programVersion)
{
    // The null test must stay ahead of strcmp, which may not be given a null pointer.
    if (interfaceVersion != NetEngineInterface || !programVersion
        || std::strcmp(programVersion, TSIF_NET_PROGRAM_VERSION) != 0)
        return nullptr;
    return &kEngine;
}
