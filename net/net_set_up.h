// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/net_window.h"
#include "net/router_port.h"
#include "net/winsock.h"

#include <QObject>
#include <QString>

class GameSession;
class NetChat;
class NetTurns;
class PeerLink;

// The way into a network game: "Игра по сети", the role buttons, "Соединение...", the
// server's acceptance and its announcement of N, and PrepareNetGame on both sides.
class NetSetUp : public QObject {
    Q_OBJECT
public:
    NetSetUp(GameSession& session, PeerLink& link, NetTurns& turns, NetChat& chat, NetWindow& window,
             QObject* parent = nullptr);

    void MnuGameNewNetClick();
    void OptionServerClick(int index);
    // "Соединение..." with what the boxes hold: the server's N, the client's peer address, and
    // the port a server on the local network announced for that address when the user picked
    // it from the list (0 for an address typed by hand, which uses LocalPortNum).
    void CommandConnectionClick(const QString& lenOfNumText, const QString& host, qint32 announcedPort);
    // "Игра с компьютером" ends network play: the connection closes, and nothing received
    // afterwards reaches the computer game.
    void ComputerGameStarting();
    void PrepareNetGame();

    // The peer's CCC: a new game of that length.
    void TakeLength(const QString& text);

    // The router's forwarding of the hosting port, on unless the player turned it off.
    RouterPort& Router() { return router; }
    void SetRouterEnabled(bool on);

signals:
    // What the set-up shows, in the order it shows it; a direct connection runs each at once.
    // The window takes the network game's outer width and this caption.
    void WindowFitted(int outerWidthTwips, const QString& caption);
    void FrameHidden(NetFrame frame);
    // FrameNetParam opens, centred, with the own address, the carets after the boxes' text,
    // the focus in the role's box and "Соединение..." the default button.
    void SetUpOpened(const QString& ownAddress);
    // The role's pair of box and label shows, the other hides; the role's box takes the focus.
    void RoleFieldsShown(bool server);
    // The box whose value was refused takes the focus.
    void BoxRefused(SetUpBox box);
    // FrameGameNew takes the place of every other frame, centred and captioned, for a number
    // of this length, empty, with "Начать игру" the default button.
    void NumberEntryOpened(int length, const QString& caption, const QString& prompt, const QString& limit);
    // The game frames are named for the game to come; the number box takes the focus.
    void NumberAwaited(const QString& guessCaption, const QString& ownCaption);
    // The addresses a player elsewhere can reach a host on, for the server's set-up: the
    // router's outside address while it forwards the port, and a global IPv6 address; empty
    // for none. The port is named where it is not the game's usual one, 0 otherwise.
    void OutsideAddressesShown(const QString& text, quint16 unusualPort);

private:
    void OpenSetUp();
    void ConnectionRequest(qint32 requestId);
    void ConnectFailed(Winsock::ConnectFailure reason);
    bool Server() const;
    void RouterAnswered(const PortMapResult& result);
    void EndHosting();
    QString OutsideAddresses() const;
    quint16 UnusualPort() const;

    GameSession& session;
    PeerLink& link;
    NetTurns& turns;
    NetChat& chat;
    NetWindow& nw;
    RouterPort router{this};
    bool awaitingPeer = false;   // hosting, with the window showing only the wait
    PortMapResult opened;        // the router's answer while it forwards the port
    bool forwarding = false;
    bool accepting = false;      // the listening closes to take the connection: hosting goes on
};
