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
    void CommandConnectionClick();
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
