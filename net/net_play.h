// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_window.h"
#include "net/winsock.h"
#include "net/wire_receiver.h"
#include "rules/game_data.h"
#include "rules/game_rules.h"
#include "rules/game_window.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

// Network play: the set-up behind "Игра по сети", the role buttons, "Соединение...", the
// server's acceptance, PrepareNetGame, the receipt of the peer's messages and the chat. It
// works on the game state, the rules and the socket, and on the window only through
// GameWindow and NetWindow; the window forwards its events to the handlers below. The
// socket's own events are connected here.
//
// Receipt runs outside the socket's read handler, in slices of bounded size and time, so the
// window keeps answering under any flood, and every box reached from received data opens
// later from the event loop: receipt goes on while it is open.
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
    // "Игра с компьютером" ends network play: the connection closes, and nothing received
    // afterwards reaches the computer game.
    void ComputerGameStarting();

    // Socket events (connected to the Winsock by the constructor).
    void WinsockConnectionRequest(qint32 requestId);
    void WinsockDataArrival(qint32 bytesTotal);
    void WinsockClose();
    void WinsockConnectFailed(Winsock::ConnectFailure reason);

    void PrepareNetGame();

    // The receipt proper, for text that has arrived by whatever way: finds the messages in it
    // and acts on each, all of it at once.
    void Receive(QString text);

    // Every message this side sends goes through here (the window's SocketSend): a guess or a
    // number and a chat text never leave right behind each other.
    void Send(const QString& text);

    // Texts of our own, for what the wire format leaves unreported.
    static QString ConnectFailureText(Winsock::ConnectFailure reason);
    static QString WaitingForNumberText();
    static QString ChatCutText();
    static QString ChatWaitingCaption();

    // Bytes taken from the socket per slice of receipt (all it holds: the read is one arrival),
    // and the time a slice may run.
    static constexpr qint64 SliceBytes = Winsock::ReadBufferBytes;
    static constexpr int SliceMs = 8;

private:
    void Dispatch(const WireMessage& message);
    void ReceiveGuess(const QString& guess);
    void RecordGuess(const QString& guess);
    void ReceiveSlice();
    void ScheduleReceipt();
    void DropConnection();
    void ResetReceipt();
    void ShowMessageLater(const QString& text);
    void SendChat();
    bool GapDue(const QString& text) const;
    void SendNow(const QString& text);
    void FlushOutbox();
    void OpenSetUp();
    bool OwnNumberHidden() const;
    bool PeerMayMove() const;
    WireExpect Expect() const;
    WireExpect PeerExpect() const;
    bool Server() const { return !gw.IsClient(); }

    GameData& g;
    GameRules& rules;
    Winsock& sock;
    GameWindow& gw;
    NetWindow& nw;
    WireReceiver receiver;
    bool receiptQueued = false;     // a slice of receipt is due from the event loop
    bool draining = false;          // the receiver holds an arrival not yet fully handled
    quint64 connection = 0;         // counts connections, so old receipt work is dropped
    bool numAdverArrived = false;   // the peer's NUM of this game has arrived
    bool awaitingNumAdver = false;  // the server's first move waits for that NUM
    std::optional<QString> heldGuess;  // the server's first guess, before the numbers are there

    QTimer chatTimer;
    QString chatText;               // the own chat text as it goes on the wire
    bool chatHeld = false;          // not sent yet: a peer of ours could read it as a move
    QString sentChat;               // the last chat text sent, which the peer shows
    QString sentChatBefore;         // the one before it, which the peer showed
    QList<QString> outbox;          // messages waiting for their gap, in order
    QTimer outTimer;
    QElapsedTimer lastSend;
    bool lastSendChat = false;      // the last message sent was a chat text
};
