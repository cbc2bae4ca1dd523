// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/wire_receiver.h"

#include <QObject>
#include <QString>
#include <optional>

class GameSession;
class PeerLink;

// Who may move in a network game. The server moves first, but not before the client's number
// is there to score against; a guess of the peer counts only when it is the peer's move, and
// one that comes before the numbers are there waits for them.
class NetTurns : public QObject {
    Q_OBJECT
public:
    NetTurns(GameSession& session, PeerLink& link, QObject* parent = nullptr);

    // A new game: whatever the peer sent for the last one counts no more.
    void NewGame();
    // "Начать игру" in a network game, once the own number is hidden and sent: whose move
    // it is now. Without a connection nobody can answer: no move is offered and the status
    // says why.
    void GameNewStarted();

    bool PeerMayMove() const;
    // What this side can take from the peer now.
    WireExpect Expect() const;
    // What the peer may take from this side, as far as this side can know: its number until it
    // is sent, and a guess at any time of the game (the peer's own move may be on its way).
    WireExpect PeerExpect() const;

    void TakeNumber(const QString& number);
    void TakeGuess(const QString& guess);

private:
    void RecordGuess(const QString& guess);
    bool OwnNumberHidden() const;
    bool Server() const;

    GameSession& session;
    PeerLink& link;
    bool numAdverArrived = false;       // the peer's NUM of this game has arrived
    bool awaitingNumAdver = false;      // the server's first move waits for that NUM
    std::optional<QString> heldGuess;   // the peer's guess, before the numbers are there
};
