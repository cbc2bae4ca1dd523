// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/router_port.h"
#include "net/winsock.h"

#include <QObject>
#include <QString>
#include <functional>

class GameSession;
class NetChat;
class NetTurns;
class PeerLink;

// The set-up's boxes whose value can be refused.
enum class SetUpBox { Length, PeerAddress };   // TextLenOfNum, TextIPAdver

// The way into a network game: "Игра по сети", the role buttons, "Соединение...", the
// server's acceptance and its announcement of N, and PrepareNetGame on both sides. It moves
// the session's phase; the window shows each phase.
class NetSetUp : public QObject {
    Q_OBJECT
public:
    // The question before a game under way is given up: true to give it up.
    using GiveUpQuestion = std::function<bool()>;

    NetSetUp(GameSession& session, PeerLink& link, NetTurns& turns, NetChat& chat, GiveUpQuestion askGiveUp,
             QObject* parent = nullptr);

    // "Игра по сети".
    void OpenNetworkGame();
    // "Соединение..." with what the boxes hold: the server's N, the client's peer address, and
    // the port a server on the local network announced for that address when the user picked
    // it from the list (0 for an address typed by hand, which uses LocalPortNum).
    void Connect(const QString& lenOfNumText, const QString& host, qint32 announcedPort);
    void PrepareNetGame();

    // The peer's CCC: a new game of that length.
    void TakeLength(const QString& text);

    // The router's forwarding of the hosting port, on unless the player turned it off.
    RouterPort& Router() { return router; }
    void SetRouterEnabled(bool on);

signals:
    // What the set-up shows beside its phases; a direct connection runs each at once.
    // The own address, for the set-up about to open.
    void OwnAddressShown(const QString& ownAddress);
    // The box whose value was refused takes the focus.
    void BoxRefused(SetUpBox box);
    // The addresses a player elsewhere can reach a host on, for the server's set-up: the
    // router's outside address while it forwards the port, and a global IPv6 address; empty
    // for none. The port is named where it is not the game's usual one, 0 otherwise.
    void OutsideAddressesShown(const QString& text, quint16 unusualPort);

private:
    void OpenSetUp();
    void PhaseChanged();
    void ConnectionRequest(qint32 requestId);
    void ConnectFailed(Winsock::ConnectFailure reason);
    bool Server() const;
    // The window shows nothing but the wait for the connection.
    bool Waiting() const;
    void RouterAnswered(const PortMapResult& result);
    void EndHosting();
    QString OutsideAddresses() const;
    quint16 UnusualPort() const;

    GameSession& session;
    PeerLink& link;
    NetTurns& turns;
    NetChat& chat;
    GiveUpQuestion askGiveUp;
    RouterPort router{this};
    bool awaitingPeer = false;   // hosting, with the window showing only the wait
    PortMapResult opened;        // the router's answer while it forwards the port
    bool forwarding = false;
    bool accepting = false;   // the listening closes to take the connection: hosting goes on
};
