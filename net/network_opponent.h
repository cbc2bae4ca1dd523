// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/game_opponent.h"

class PeerLink;

// The peer as the turns see it: the own number and each guess go on the wire, and the client
// judges the exchange after its own guess (the server judges it when the client's arrives).
class NetworkOpponent : public GameOpponent {
public:
    explicit NetworkOpponent(PeerLink& peer) : link(peer) {}

    void OwnNumberHidden(GameSession& session, const QString& number) override;
    void GuessMade(GameSession& session, const QString& guess) override;
    void GuessLogged(GameSession& session) override;

private:
    PeerLink& link;
};
