// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/network_opponent.h"

#include "net/peer_link.h"
#include "rules/game_session.h"

// Forwards the own number and guesses to the link and shows a missing connection as status text.
void NetworkOpponent::OwnNumberHidden(GameSession& session, const QString& number)
{
    if (!link.SendNumber(number))
        session.SetStatus(PeerLink::NotConnectedText());
}

void NetworkOpponent::GuessMade(GameSession& session, const QString& guess)
{
    if (!link.SendGuess(guess))
        session.SetStatus(PeerLink::NotConnectedText());
}

void NetworkOpponent::GuessLogged(GameSession& session)
{
    // The server moves first, so after its own guess the client's answering guess is still due.
    if (session.IsClient())
        session.EvaluateGameEnd(Opponent::NetworkPeer);
}
