// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/winsock.h"

#include <QObject>
#include <QString>
#include <functional>

class GameSession;
class NetChat;
class NetTurns;
class PeerLink;

// The set-up's boxes whose value can be refused.
enum class SetUpBox { Length, PeerAddress };  // TextLenOfNum, TextIPAdver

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

signals:
    // What the set-up shows beside its phases; a direct connection runs each at once.
    // The own address, for the set-up about to open.
    void OwnAddressShown(const QString& ownAddress);
    // The box whose value was refused takes the focus.
    void BoxRefused(SetUpBox box);

private:
    void OpenSetUp();
    void PhaseChanged();
    void ConnectionRequest(qint32 requestId);
    void ConnectFailed(Winsock::ConnectFailure reason);
    bool Server() const;

    GameSession& session;
    PeerLink& link;
    NetTurns& turns;
    NetChat& chat;
    GiveUpQuestion askGiveUp;
};
