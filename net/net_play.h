// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_chat.h"
#include "net/net_set_up.h"
#include "net/net_texts.h"
#include "net/net_turns.h"
#include "net/network_opponent.h"
#include "net/peer_link.h"

#include <QObject>

class GameSession;

// Network play put together: the connection, the peer as the game's opponent, who may move,
// the chat and the set-up, wired to one game session. The window shows what they say and
// hands its events to them.
class NetPlay : public QObject {
    Q_OBJECT
public:
    // The link is made by the caller (a test may make one with a fake socket's send) and
    // must outlive this. The question comes before a game under way is given up.
    NetPlay(GameSession& session, PeerLink& link, NetSetUp::GiveUpQuestion askGiveUp, QObject* parent = nullptr);
    ~NetPlay() override;

    PeerLink& Link() { return link; }
    NetTurns& Turns() { return turns; }
    NetChat& Chat() { return chat; }
    NetSetUp& SetUp() { return setUp; }

private:
    // "Начать игру" in a network game, once the own number is hidden and sent: it settles who
    // may move now, and a held chat text may be safe.
    void GameNewStarted();

    GameSession& session;
    PeerLink& link;
    NetworkOpponent opponent{link, session};
    NetTurns turns;
    NetChat chat;
    NetSetUp setUp;
};
