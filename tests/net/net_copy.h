// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One copy of the program as network play sees it: a game session, the connection, network
// play and a window, wired as the real window wires them. No test macros, so benchmarks use
// it too.

#include "net/net_play.h"
#include "tests/net/net_view.h"

// The real connection, with a record of every message it writes.
class RecordingLink : public PeerLink {
public:
    explicit RecordingLink(QStringList& into) : sent(into) {}

protected:
    void Write(const QString& message) override
    {
        sent << message;
        PeerLink::Write(message);
    }

private:
    QStringList& sent;
};

template <class Window = NetView> struct NetCopy {
    GameSession session;
    GameData& g = session.Data();
    Window w{session};
    RecordingLink link{w.Sent};
    Winsock& sock = link.Socket();
    NetPlay net{session, link, [this] { return w.AskGiveUp(); }};

    NetCopy(bool server, qint32 port)
    {
        g.LocalPortNum = port;
        session.SetClient(!server);
        w.ServerFieldsShown = server;
        w.TextIPAdver = QStringLiteral("127.0.0.1");
        w.Attach(net);
    }

    // "Соединение..." with what the boxes hold, as the window presses it (no server picked
    // from the list).
    void PressConnection() { net.SetUp().Connect(w.TextLenOfNum, w.TextIPAdver, 0); }

    // "Соединение..." from a fresh set-up.
    void Connect()
    {
        net.SetUp().OpenNetworkGame();
        PressConnection();
    }

    void TypeChat(const QString& text)
    {
        w.TextMessageFromMe = text;
        net.Chat().OwnTextChanged(text);
    }
};
