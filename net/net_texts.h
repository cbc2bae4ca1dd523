// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_engine.h"
#include "net/winsock.h"

#include <QString>

// The status texts and captions of network play that the wire format leaves unreported.
struct NetTexts {
    static QString ConnectFailure(Winsock::ConnectFailure reason);
    static QString WaitingForNumber();
    static QString ChatCut();
    static QString ChatWaitingCaption();
    static QString ChatCaption();
    // What the router did with the hosting port, for the status line while the host waits.
    static QString RouterAnswer(const PortMapResult& result, quint16 listeningPort);
    // An address to give, with its port where it is not the game's usual one.
    static QString AddressWithPort(const QString& address, quint16 port);
    static constexpr quint16 UsualPort = 183;
};
