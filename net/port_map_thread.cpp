// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/port_map_thread.h"

#include "net/router_worker.h"

#include <QThread>

PortMapThread::PortMapThread(PortMapEvents& portEvents) : events(portEvents)
{
    qRegisterMetaType<PortMapResult>();
    thread = new QThread;
    thread->setObjectName(QStringLiteral("router"));
    worker = new RouterWorker(latest);
    worker->moveToThread(thread);
    connect(worker, &RouterWorker::Answered, this, [this](quint64 wish, const PortMapResult& result) {
        // An answer to a wish given up meanwhile says nothing of what holds now.
        if (wish == latest->load())
            events.OnPortMapResult(result);
    }, Qt::QueuedConnection);
    thread->start();
}

PortMapThread::~PortMapThread()
{
    ++*latest;
    RouterWorker* w = worker;
    QMetaObject::invokeMethod(w, [w] {
        w->Close();
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    if (thread->wait(CloseWaitMs)) {
        delete worker;
        delete thread;
        return;
    }
    // Still in a call to a router that does not answer: the thread ends when it returns,
    // and its objects stay until the process ends.
    disconnect(worker, nullptr, this, nullptr);
}

void PortMapThread::Open(const PortMapRequest& request)
{
    const quint64 wish = ++*latest;
    RouterWorker* w = worker;
    QMetaObject::invokeMethod(w, [w, wish, request] { w->Open(wish, request); }, Qt::QueuedConnection);
}

void PortMapThread::Close()
{
    ++*latest;
    RouterWorker* w = worker;
    QMetaObject::invokeMethod(w, [w] { w->Close(); }, Qt::QueuedConnection);
}
