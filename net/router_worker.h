// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_engine.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(PortMapResult)

// Talks to the router on a thread of its own: discovery and each answer may take seconds,
// and the calls of miniupnpc and libnatpmp block. Every request carries the number of the
// wish it serves; a newer wish (a later Open or Close) makes the current one stop at its
// next step, undoing what it made.
class RouterWorker : public QObject {
    Q_OBJECT
public:
    explicit RouterWorker(std::shared_ptr<const std::atomic<quint64>> latestWish);
    ~RouterWorker() override;

    void Open(quint64 wish, const PortMapRequest& request);
    void Close();

signals:
    void Answered(quint64 wish, const PortMapResult& result);

private:
    enum class Via { None, Upnp, NatPmp };
    PortMapResult OpenUpnp(quint64 wish, bool* noIgd);
    PortMapResult OpenNatPmp(quint64 wish);
    bool Stale(quint64 wish) const { return latest->load() != wish; }
    void Renew();

    std::shared_ptr<const std::atomic<quint64>> latest;
    PortMapRequest req;
    quint64 heldWish = 0;
    // What we hold, to renew and to delete.
    Via via = Via::None;
    QByteArray controlUrl;
    QByteArray serviceType;
    QByteArray ownAddress;
    QTimer renewal{this};   // a child, so that it moves to the thread with us
};
