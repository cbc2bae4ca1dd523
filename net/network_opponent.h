// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/game_opponent.h"

class GameSession;
class PeerLink;

// The peer as the turns see it: the own number and each guess go on the wire, and the client
// judges the exchange after its own guess (the server judges it when the client's arrives).
class NetworkOpponent : public GameOpponent {
public:
    NetworkOpponent(PeerLink& peer, GameSession& gameSession) : link(peer), session(gameSession) {}

    void OwnNumberHidden(const QString& number, qint16 length) override;
    void GuessMade(const QString& guess) override;
    void GuessLogged() override;

private:
    PeerLink& link;
    GameSession& session;
};
