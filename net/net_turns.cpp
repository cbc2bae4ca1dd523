// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_turns.h"

#include "net/net_texts.h"
#include "net/peer_link.h"
#include "rules/game_session.h"

#include <QTimer>
#include <utility>

NetTurns::NetTurns(GameSession& gameSession, PeerLink& peer, QObject* parent)
    : QObject(parent), session(gameSession), link(peer)
{
    connect(&link, &PeerLink::Restarted, this, &NetTurns::NewGame);
}

void NetTurns::NewGame()
{
    numAdverArrived = false;
    awaitingNumAdver = false;
    heldGuess.reset();
}

bool NetTurns::Server() const
{
    return !session.IsClient();
}

bool NetTurns::OwnNumberHidden() const
{
    return !session.OwnNumber().isEmpty();
}

bool NetTurns::PeerMayMove() const
{
    if (!session.NetworkGameUnderWay() || heldGuess)
        return false;
    if (Server())
        return OwnNumberHidden() && numAdverArrived && !awaitingNumAdver && !session.MyMove();
    // The server moves first, possibly before this side has hidden its number.
    if (!OwnNumberHidden())
        return session.Data().MovesAdver == 0;
    return !session.MyMove();
}

WireExpect NetTurns::Expect() const
{
    const GameData& g = session.Data();
    return {g.LenOfNum, session.NetworkGameUnderWay() && !numAdverArrived, PeerMayMove()};
}

WireExpect NetTurns::PeerExpect() const
{
    const GameData& g = session.Data();
    const bool underWay = session.NetworkGameUnderWay();
    return {g.LenOfNum, underWay && !OwnNumberHidden(), underWay};
}

void NetTurns::GameNewStarted()
{
    if (!session.NetworkGameUnderWay())
        return;
    // The server moves first.
    if (Server()) {
        session.SetHint(QStringLiteral("Ваш ход"));
    } else {
        session.SetHint(QStringLiteral("Ход соперника"));
        session.SetMyMove(false);
    }
    // The peer has gone (or never came): its number and its moves can no longer arrive, so
    // waiting for them would wait for ever over the status that tells why.
    if (!link.Connected()) {
        session.SetMyMove(false);
        session.SetStatus(PeerLink::NotConnectedText());
        return;
    }
    // Otherwise the server's guess would be scored against an empty or an old number.
    if (Server() && !numAdverArrived) {
        awaitingNumAdver = true;
        session.SetMyMove(false);
        session.SetStatus(NetTexts::WaitingForNumber());
    }
    // A guess that came before our number was hidden is scored now, so that the move comes to
    // us instead of both sides waiting.
    if (heldGuess && numAdverArrived)
        RecordGuess(*std::exchange(heldGuess, std::nullopt));
}

void NetTurns::TakeNumber(const QString& number)
{
    // Only a network game takes the peer's number (a game against the computer keeps its own).
    if (!session.NetworkGameUnderWay())
        return;
    session.Data().NumAdver = number;
    numAdverArrived = true;
    if (awaitingNumAdver) {
        awaitingNumAdver = false;
        session.SetMyMove(true);
        session.SetStatus(QStringLiteral("Ваш ход"));
    }
    if (heldGuess && OwnNumberHidden())
        RecordGuess(*std::exchange(heldGuess, std::nullopt));
}

// Out of turn, after the game or in a game against the computer the guess is dropped, and it
// is never scored against a number that has not arrived.
void NetTurns::TakeGuess(const QString& guess)
{
    if (!PeerMayMove())
        return;
    if (!OwnNumberHidden() || !numAdverArrived) {
        heldGuess = guess;
        return;
    }
    RecordGuess(guess);
}

void NetTurns::RecordGuess(const QString& guess)
{
    session.RecordAdverMove(guess);
    if (!Server())
        return;
    // A box opened in the middle of receipt would hold the receipt up until it closes; from
    // the event loop it lets the receipt go on behind it.
    if (const auto message = session.EndOfExchange(Opponent::NetworkPeer))
        QTimer::singleShot(0, this, [this, text = *message] { session.ShowMessage(text); });
}
