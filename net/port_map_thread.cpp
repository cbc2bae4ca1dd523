// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/port_map_thread.h"

#include "net/router_worker.h"

#include <QCoreApplication>
#include <QThread>

PortMapThread::PortMapThread(PortMapEvents& portEvents) : events(portEvents)
{
    qRegisterMetaType<PortMapResult>();
    thread = new QThread;
    thread->setObjectName(QStringLiteral("router"));
    worker = new RouterWorker(latest);
    worker->moveToThread(thread);
    connect(
        worker, &RouterWorker::Answered, this,
        [this](quint64 wish, const PortMapResult& result) {
            // An answer to a wish given up meanwhile says nothing of what holds now.
            if (wish == latest->load())
                events.OnPortMapResult(result);
        },
        Qt::QueuedConnection);
    thread->start();
}

PortMapThread::~PortMapThread()
{
    ++*latest;
    RouterWorker* w = worker;
    QMetaObject::invokeMethod(
        w,
        [w] {
            w->Close();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (thread->wait(CloseWaitMs)) {
        delete worker;
        delete thread;
        return;
    }
    // Still in a call to a router that does not answer: the thread ends when it returns, and
    // its objects go then, on this thread, or with the process. The flag settles the race of
    // an end between the wait and the connection.
    disconnect(worker, nullptr, this, nullptr);
    QThread* t = thread;
    auto done = std::make_shared<std::atomic_bool>(false);
    const auto reap = [w, t, done] {
        if (!done->exchange(true)) {
            delete w;
            delete t;
        }
    };
    if (QCoreApplication::instance())
        connect(t, &QThread::finished, QCoreApplication::instance(), reap, Qt::QueuedConnection);
    if (t->isFinished())
        reap();
}

void PortMapThread::Open(const PortMapRequest& request)
{
    const quint64 wish = ++*latest;
    RouterWorker* w = worker;
    QMetaObject::invokeMethod(
        w, [w, wish, request] { w->Open(wish, request); }, Qt::QueuedConnection);
}

void PortMapThread::Close()
{
    ++*latest;
    RouterWorker* w = worker;
    QMetaObject::invokeMethod(
        w, [w] { w->Close(); }, Qt::QueuedConnection);
}
