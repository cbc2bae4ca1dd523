// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real window as the client of a raw loopback server that speaks the wire format
// itself: connected, told the number length 4 and the server's number 1234, and with its
// own number 5678 hidden, so that a network game runs and the server moves. Only object
// names and the wire reach the window. No test macros, so benchmarks use it too.

#include "tests/net/window_copy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>
#include <functional>

// Turns the event loop, sleeping while nothing happens, until done() or the time is up.
inline bool Await(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer wait;
    wait.start();
    while (!done() && wait.elapsed() < ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

struct RawServerGame {
    qint32 port = FreeLoopbackPort();
    QTcpServer raw;
    WindowCopy copy{false, port};
    QPointer<QTcpSocket> peer;

    // Before Start(), the window may be set up (a View order, say). Returns what failed.
    QString Start()
    {
        raw.listen(QHostAddress::LocalHost, quint16(port));
        copy.Connect();
        if (!Await([&] { return raw.hasPendingConnections(); }))
            return QStringLiteral("the window did not connect");
        peer = raw.nextPendingConnection();
        peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        peer->write("CCC4NUM1234");
        auto* entry = copy.Get<QLineEdit>("TextGameNew");
        if (!Await([&] { return entry->isVisible(); }))
            return QStringLiteral("no number entry after the announcement");
        entry->setText(QStringLiteral("5678"));
        copy.Get<QPushButton>("CommandGameNew")->click();
        if (!Await([&] { return peer && peer->bytesAvailable() >= 7; }))
            return QStringLiteral("the window's number did not arrive");
        if (peer->readAll() != "NUM5678")
            return QStringLiteral("the window sent something other than its number");
        if (!copy.Shown("FrameChat") || !copy.Shown("FrameAdver"))
            return QStringLiteral("no game frames in the network game");
        return {};
    }

    // Start() for a benchmark's main, saying on stderr what failed.
    bool StartOrSay()
    {
        const QString error = Start();
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return error.isEmpty();
    }
};
