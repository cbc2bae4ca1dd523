#pragma once

// One copy of the program as network play sees it: game state, rules, socket and the fake
// window, wired as the real window wires them. Two of these play each other over loopback.

#include "net/net_play.h"
#include "tests/net/fake_net_window.h"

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

struct NetSide {
    GameData g;
    FakeNetWindow w;
    GameRules rules{g, w};
    Winsock sock;
    NetPlay net{g, rules, sock, w, w};

    NetSide(bool server, qint32 port)
    {
        g.LocalPortNum = port;
        w.Client = !server;
        w.ServerFieldsShown = server;
        w.TextIPAdver = QStringLiteral("127.0.0.1");
        w.Socket = &sock;
        w.OnConfirmYes = [this] {
            sock.Close();
            g.GameState = 0;
        };
    }

    // "Соединение..." from a fresh set-up.
    void Connect()
    {
        net.MnuGameNewNetClick();
        net.CommandConnectionClick();
    }

    // "Начать игру" in a network game, as the window runs it.
    void HideNumber(const QString& number)
    {
        QCOMPARE(number.size(), g.LenOfNum);
        w.TextMeNum = number;
        rules.SendToAdver(QStringLiteral("NUM"), number);
        w.Frames[NetFrame::GameNew] = false;
        w.Frames[NetFrame::Me] = w.Frames[NetFrame::Adver] = w.Frames[NetFrame::Chat] = true;
        w.CommandSetIsEnabled = true;
        w.Default = DefaultCommand::CommandSet;
        if (w.Client) {
            w.SetStatus(QStringLiteral("Ход соперника"));
            w.CommandSetIsEnabled = false;
        } else {
            w.SetStatus(QStringLiteral("Ваш ход"));
        }
        net.GameNewStarted();
    }

    // "Ввести", which a user can press only while it is enabled.
    void Guess(const QString& guess)
    {
        QVERIFY2(w.CommandSetIsEnabled, qPrintable(w.Status));
        w.TextSetNum = guess;
        rules.SubmitGuess();
    }

    void TypeChat(const QString& text)
    {
        w.TextMessageFromMe = text;
        net.TextMessageFromMeChange();
    }
};

// Both sides connected and at the number entry.
inline void ConnectPair(NetSide& server, NetSide& client)
{
    server.Connect();
    QCOMPARE(server.sock.State(), int(Winsock::sckListening));
    client.Connect();
    QTRY_COMPARE(client.g.GameState, qint16(2));
    QCOMPARE(server.g.GameState, qint16(2));
    QCOMPARE(server.sock.State(), int(Winsock::sckConnected));
    QCOMPARE(client.sock.State(), int(Winsock::sckConnected));
}
