// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_engine.h"

#include <QObject>
#include <QString>
#include <memory>

// The home router's forwarding of the port this computer hosts on: asked for when hosting
// starts, renewed while it lasts, deleted when it ends. The router is asked in the network
// module, off the GUI thread; its answer comes later as Answered. Without the module, or
// switched off, nothing is asked.
class RouterPort : public QObject, private PortMapEvents {
    Q_OBJECT
public:
    explicit RouterPort(QObject* parent = nullptr);
    // Deletes the mapping, waiting for the router a moment at most.
    ~RouterPort() override;

    void SetEnabled(bool on);
    bool Enabled() const { return enabled; }

    // Forwards this TCP port; a mapping held for another goes first.
    void Open(quint16 port);
    // Deletes the mapping, if one was asked for.
    void Close();
    bool Asked() const { return asked; }

    // What the next Open asks (tests: a short lease, the router's address).
    PortMapRequest& Template() { return request; }

    // This computer's global IPv6 address, which needs no router; empty for none.
    static QString GlobalIPv6();

signals:
    void Answered(const PortMapResult& result);

private:
    void OnPortMapResult(const PortMapResult& result) override { emit Answered(result); }

    std::unique_ptr<PortMapEngine> engine;
    PortMapRequest request;
    bool enabled = true;
    bool asked = false;
};
