// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One copy of the program as network play sees it: game state, rules, socket and a window,
// wired as the real window wires them. No test macros, so benchmarks use it too.

#include "net/net_play.h"
#include "tests/net/fake_net_window.h"

template <class Window = FakeNetWindow>
struct NetCopy {
    GameData g;
    Window w;
    GameRules rules{g, w};
    Winsock sock;
    NetPlay net{g, rules, sock, w, w};

    NetCopy(bool server, qint32 port)
    {
        g.LocalPortNum = port;
        w.Client = !server;
        w.ServerFieldsShown = server;
        w.TextIPAdver = QStringLiteral("127.0.0.1");
        w.Socket = &sock;
        if constexpr (requires { w.Net; })
            w.Net = &net;
    }

    // "Соединение..." from a fresh set-up.
    void Connect()
    {
        net.MnuGameNewNetClick();
        net.CommandConnectionClick();
    }

    void TypeChat(const QString& text)
    {
        w.TextMessageFromMe = text;
        net.TextMessageFromMeChange();
    }
};
