// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_window.h"
#include "net/winsock.h"
#include "net/wire_receiver.h"
#include "rules/game_data.h"
#include "rules/game_rules.h"
#include "rules/game_window.h"

#include <QObject>
#include <QStringList>

// Network play: the set-up behind "Игра по сети", the role buttons, "Соединение...", the
// server's acceptance, PrepareNetGame, the receipt of the peer's messages and the chat. It
// works on the game state, the rules and the socket, and on the window only through
// GameWindow and NetWindow; the window forwards its events to the handlers below. The
// socket's own events are connected here.
class NetPlay : public QObject {
    Q_OBJECT
public:
    NetPlay(GameData& game, GameRules& rules, Winsock& socket, GameWindow& gameWindow,
            NetWindow& netWindow, QObject* parent = nullptr);

    // Window events.
    void MnuGameNewNetClick();
    void OptionServerClick(int index);
    void CommandConnectionClick();
    void TextMessageFromMeChange();
    void TextMessageFromMeGotFocus();
    void TextMessageFromMeLostFocus();
    // The window calls this at the end of "Начать игру" in a network game, once its own number
    // is hidden and sent: it settles who may move now.
    void GameNewStarted();

    // Socket events (connected to the Winsock by the constructor).
    void WinsockConnectionRequest(qint32 requestId);
    void WinsockDataArrival(qint32 bytesTotal);
    void WinsockClose();
    void WinsockConnectFailed(Winsock::ConnectFailure reason);

    void PrepareNetGame();

    // The receipt proper, for text that has arrived by whatever way: finds the messages in it
    // and acts on each.
    void Receive(QString text);

    // Status texts of our own, for what the classic program left unreported.
    static QString ConnectFailureText(Winsock::ConnectFailure reason);
    static QString WaitingForNumberText();

private:
    void Dispatch(const WireMessage& message);
    void ReceiveGuess(const QString& guess);
    void OpenSetUp();
    bool OwnNumberHidden() const;
    bool Server() const { return !gw.IsClient(); }

    GameData& g;
    GameRules& rules;
    Winsock& sock;
    GameWindow& gw;
    NetWindow& nw;
    WireReceiver receiver;
    bool numAdverArrived = false;   // the peer's NUM of this game has arrived
    bool awaitingNumAdver = false;  // the server's first move waits for that NUM
    QStringList heldGuesses;        // guesses that came before our own number was hidden
};
