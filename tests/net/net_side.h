// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A copy of the program with the fake window and the user's steps of a network game; two of
// these play each other over loopback.

#include "tests/net/net_copy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

// A loopback port nobody listens on at the moment.
inline qint32 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct NetSide : NetCopy<> {
    NetSide(bool server, qint32 port) : NetCopy(server, port) {}

    // "Начать игру" in a network game, as the window runs it.
    void HideNumber(const QString& number)
    {
        QCOMPARE(number.size(), g.LenOfNum);
        QVERIFY(session.StartWithOwnNumber(number));
    }

    // "Ввести", which a user can press only while it is enabled.
    void Guess(const QString& guess)
    {
        QVERIFY2(w.CommandSetIsEnabled, qPrintable(w.Status));
        w.TextSetNum = guess;
        w.PressCommandSet();
    }
};

// Both sides connected and at the number entry.
inline void ConnectPair(NetSide& server, NetSide& client)
{
    server.Connect();
    QCOMPARE(server.sock.State(), int(Winsock::sckListening));
    client.Connect();
    QTRY_VERIFY(client.session.NetworkGameUnderWay());
    QVERIFY(server.session.NetworkGameUnderWay());
    QCOMPARE(server.sock.State(), int(Winsock::sckConnected));
    QCOMPARE(client.sock.State(), int(Winsock::sckConnected));
}
