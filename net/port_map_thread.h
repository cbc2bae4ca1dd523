// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_engine.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;
class RouterWorker;

// The router's port mapping as the GUI thread sees it: requests go to a worker thread and
// return at once; the answer to the latest one comes through the events, on this thread.
class PortMapThread final : public QObject, public PortMapEngine {
    Q_OBJECT
public:
    explicit PortMapThread(PortMapEvents& events);
    // Deletes the mapping, waiting for the router at most a moment; a router that keeps the
    // worker longer is left to it, the lease ending the mapping.
    ~PortMapThread() override;

    void Open(const PortMapRequest& request) override;
    void Close() override;

    static constexpr int CloseWaitMs = 2000;

private:
    PortMapEvents& events;
    std::shared_ptr<std::atomic<quint64>> latest = std::make_shared<std::atomic<quint64>>(0);
    QThread* thread = nullptr;
    RouterWorker* worker = nullptr;
};
