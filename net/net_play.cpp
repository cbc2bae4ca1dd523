// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_play.h"

#include "rules/game_session.h"

#include <utility>

NetPlay::NetPlay(GameSession& gameSession, PeerLink& peer, NetSetUp::GiveUpQuestion askGiveUp, QObject* parent)
    : QObject(parent), session(gameSession), link(peer), turns(session, link), chat(session, link, turns),
      setUp(session, link, turns, chat, std::move(askGiveUp))
{
    session.SetNetworkOpponent(&opponent);
    connect(&session, &GameSession::PhaseChanged, this, [this](Phase phase) {
        if (phase == Phase::Playing && session.NetworkGameUnderWay())
            GameNewStarted();
    });
    // A game given up ends its connection at once, whatever waits to be sent.
    connect(&session, &GameSession::GivenUp, &link, &PeerLink::Close);
    link.SetExpect([this] { return turns.Expect(); });
    connect(&link, &PeerLink::LengthArrived, &setUp, &NetSetUp::TakeLength);
    connect(&link, &PeerLink::NumberArrived, &turns, &NetTurns::TakeNumber);
    connect(&link, &PeerLink::GuessArrived, &turns, &NetTurns::TakeGuess);
    // After the game has taken it: the message may have changed what the peer can take from
    // us.
    for (auto arrived : {&PeerLink::LengthArrived, &PeerLink::NumberArrived, &PeerLink::GuessArrived})
        connect(&link, arrived, &chat, &NetChat::Retry);
}

NetPlay::~NetPlay()
{
    session.SetNetworkOpponent(nullptr);
    link.SetExpect({});
}

void NetPlay::GameNewStarted()
{
    turns.GameNewStarted();
    chat.Retry();
}
