// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/router_port.h"

#include "net/net_module.h"

RouterPort::RouterPort(QObject* parent) : QObject(parent)
{}

RouterPort::~RouterPort()
{
    // The engine reports to this object through the reference given in Open, so it goes first,
    // while the other members still exist.
    engine.reset();
}

void RouterPort::SetEnabled(bool on)
{
    enabled = on;
    if (!on)
        Close();
}

void RouterPort::Open(quint16 port)
{
    if (!enabled || port == 0)
        return;
    if (!engine) {
        const NetEngine* module = NetModule::Engine();
        if (!module)
            return;
        engine.reset(module->NewPortMap(*this));
    }
    request.port = port;
    engine->Open(request);
    // Says only that a request went out, not that the router agreed; Close needs it to delete even
    // an unanswered one.
    asked = true;
}

void RouterPort::Close()
{
    if (engine && asked)
        engine->Close();
    asked = false;
}

QString RouterPort::GlobalIPv6()
{
    const NetEngine* module = NetModule::Engine();
    return module ? module->GlobalIPv6() : QString();
}
