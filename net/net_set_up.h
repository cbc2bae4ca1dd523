// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_window.h"
#include "net/winsock.h"

#include <QObject>
#include <QString>

class GameSession;
class NetChat;
class NetTurns;
class PeerLink;

// The way into a network game: "Игра по сети", the role buttons, "Соединение...", the
// server's acceptance and its announcement of N, and PrepareNetGame on both sides.
class NetSetUp : public QObject {
    Q_OBJECT
public:
    NetSetUp(GameSession& session, PeerLink& link, NetTurns& turns, NetChat& chat, NetWindow& window,
             QObject* parent = nullptr);

    void MnuGameNewNetClick();
    void OptionServerClick(int index);
    // "Соединение..." with what the boxes hold: the server's N, the client's peer address, and
    // the port a server on the local network announced for that address when the user picked
    // it from the list (0 for an address typed by hand, which uses LocalPortNum).
    void CommandConnectionClick(const QString& lenOfNumText, const QString& host, qint32 announcedPort);
    // "Игра с компьютером" ends network play: the connection closes, and nothing received
    // afterwards reaches the computer game.
    void ComputerGameStarting();
    void PrepareNetGame();

    // The peer's CCC: a new game of that length.
    void TakeLength(const QString& text);

private:
    void OpenSetUp();
    void ConnectionRequest(qint32 requestId);
    void ConnectFailed(Winsock::ConnectFailure reason);
    bool Server() const;

    GameSession& session;
    PeerLink& link;
    NetTurns& turns;
    NetChat& chat;
    NetWindow& nw;
};
