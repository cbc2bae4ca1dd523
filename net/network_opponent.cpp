// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/network_opponent.h"

#include "net/peer_link.h"
#include "rules/game_session.h"

// Passes the own number and guesses to the peer link; a failed send changes only the status line
// and is not repeated here.
void NetworkOpponent::OwnNumberHidden(const QString& number, qint16)
{
    if (!link.SendNumber(number))
        session.SetStatus(PeerLink::NotConnectedText());
}

void NetworkOpponent::GuessMade(const QString& guess)
{
    if (!link.SendGuess(guess))
        session.SetStatus(PeerLink::NotConnectedText());
}

void NetworkOpponent::GuessLogged()
{
    // The server moves first, so the client's guess completes the pair.
    if (session.IsClient())
        session.EvaluateGameEnd(Opponent::NetworkPeer);
}
