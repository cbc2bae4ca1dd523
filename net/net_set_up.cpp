// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_set_up.h"

#include "net/net_chat.h"
#include "net/net_texts.h"
#include "net/net_turns.h"
#include "net/peer_link.h"
#include "net/whole_number.h"
#include "rules/game_session.h"

#include <utility>

namespace {
bool ValidLength(qint64 n)
{
    return n >= 1 && n <= 8;
}
}

NetSetUp::NetSetUp(GameSession& gameSession, PeerLink& peer, NetTurns& gameTurns, NetChat& netChat,
                   GiveUpQuestion question, QObject* parent)
    : QObject(parent), session(gameSession), link(peer), turns(gameTurns), chat(netChat), askGiveUp(std::move(question))
{
    connect(&session, &GameSession::PhaseChanged, this, &NetSetUp::PhaseChanged);
    Winsock& sock = link.Socket();
    connect(&sock, &Winsock::ConnectionRequest, this, &NetSetUp::ConnectionRequest);
    connect(&sock, &Winsock::Closed, this, [this] {
        EndHosting();
        session.SetStatus(PeerLink::NotConnectedText());
    });
    connect(&sock, &Winsock::ConnectFailed, this, &NetSetUp::ConnectFailed);
    // Whatever ends listening or the connection here ends hosting: a new set-up, the end of
    // a game, a computer game, the window's end.
    connect(&sock, &Winsock::ClosedHere, this, &NetSetUp::EndHosting);
    connect(&router, &RouterPort::Answered, this, &NetSetUp::RouterAnswered);
}

bool NetSetUp::Server() const
{
    return !session.IsClient();
}

bool NetSetUp::Waiting() const
{
    const Phase phase = session.CurrentPhase();
    return phase == Phase::Connecting || phase == Phase::Idle;
}

void NetSetUp::OpenNetworkGame()
{
    // The network module loads here, at the first use of network play; without it the
    // computer game goes on untouched.
    if (!link.Socket().Ready()) {
        session.ShowMessage(Winsock::UnavailableText());
        return;
    }
    if (session.GameUnderWay() && session.CurrentPhase() != Phase::NetSetUp && !session.EnteringOwnNumber()) {
        if (!askGiveUp || !askGiveUp())
            return;
        session.GiveUp();
    }
    OpenSetUp();
}

void NetSetUp::OpenSetUp()
{
    session.SetStatus(QStringLiteral("Настройка игры по сети"));
    session.SetMoveCounter(QString());
    session.ResetMoves();
    chat.Clear();
    awaitingPeer = false;
    emit OwnAddressShown(link.Socket().LocalIP());
    session.SetPhase(Phase::NetSetUp);
    emit OutsideAddressesShown(OutsideAddresses(), UnusualPort());
}

void NetSetUp::Connect(const QString& lenOfNumText, const QString& host, qint32 announcedPort)
{
    GameData& g = session.Data();
    Winsock& sock = link.Socket();
    if (Server()) {
        g.LenOfNum = ReadWholeNumber(lenOfNumText);
        if (!ValidLength(g.LenOfNum)) {
            session.ShowMessage(
                QStringLiteral("Количество знаков в загадываемом числе должно быть в диапазоне от 1 до 8!"));
            emit BoxRefused(SetUpBox::Length);
            return;
        }
        link.Drop();
        sock.SetLocalPort(g.LocalPortNum);
        if (!sock.Listen()) {
            // The box's advice cannot help where the port itself is barred; say what can.
            if (sock.ListenDenied())
                session.SetStatus(QStringLiteral("Порт %1 требует особых прав: задайте в настройках обеих копий "
                                                 "один и тот же свободный порт выше 1024")
                                      .arg(g.LocalPortNum));
            session.ShowMessage(QStringLiteral("Установите Ваш компьютер клиентом и повторите соединение!"));
            sock.SetLocalPort(1);
            return;
        }
        router.Open(quint16(g.LocalPortNum));
    } else {
        if (host.isEmpty()) {
            session.ShowMessage(QStringLiteral("Введите IP адрес компьютера соперника и повторите соединение!"));
            emit BoxRefused(SetUpBox::PeerAddress);
            return;
        }
        link.Drop();
        sock.Connect(host, announcedPort ? announcedPort : g.LocalPortNum);
    }
    session.SetStatus(QStringLiteral("Попытка установить соединение..."));
    awaitingPeer = Server();
    session.SetPhase(Phase::Connecting);
}

void NetSetUp::ConnectionRequest(qint32 requestId)
{
    if (!Server())
        return;
    // A length refused at the set-up stays in LenOfNum; announcing it would start a game no
    // side can play, so such a request is left unaccepted.
    if (!ValidLength(session.Data().LenOfNum))
        return;
    awaitingPeer = false;
    accepting = true;
    link.Accept(requestId);
    accepting = false;
    link.SendLength(session.Data().LenOfNum);
    PrepareNetGame();
}

void NetSetUp::PrepareNetGame()
{
    session.SetStatus(QStringLiteral("Соединение установлено"));
    session.NewBoard(Opponent::NetworkPeer);
    turns.NewGame();
    // An announcement in the middle of a game finds the game frames shown; the number entry
    // takes their place, as at the set-up.
    session.SetPhase(Phase::NetNumber);
}

void NetSetUp::TakeLength(const QString& text)
{
    const qint16 n = ReadWholeNumber(text);
    if (!ValidLength(n))
        return;
    GameData& g = session.Data();
    g.LenOfNum = n;
    // A new game: its moves count from the start.
    session.ResetMoves();
    session.SetMoveCounter(QString());
    PrepareNetGame();
}

void NetSetUp::PhaseChanged()
{
    // A computer game ends network play: the connection closes, and nothing received
    // afterwards reaches the computer game.
    if (session.CurrentPhase() != Phase::ComputerNumber)
        return;
    awaitingPeer = false;
    if (link.Socket().State() != Winsock::sckClosed)
        link.Drop();
}

void NetSetUp::ConnectFailed(Winsock::ConnectFailure reason)
{
    // Only while the window still waits for this attempt; a user who has moved on in the
    // meantime is not pulled back.
    if (!Waiting())
        return;
    OpenSetUp();
    session.SetStatus(NetTexts::ConnectFailure(reason));
}

void NetSetUp::SetRouterEnabled(bool on)
{
    router.SetEnabled(on);
    if (!on) {
        forwarding = false;
        return;
    }
    // Turned on while hosting: the port is asked for now, not at the next game.
    Winsock& sock = link.Socket();
    if (Server() && sock.State() == Winsock::sckListening && !router.Asked())
        router.Open(quint16(sock.LocalPort()));
}

void NetSetUp::EndHosting()
{
    if (accepting)
        return;
    router.Close();
    forwarding = false;
}

void NetSetUp::RouterAnswered(const PortMapResult& result)
{
    forwarding = result.outcome == PortMapOutcome::Opened;
    if (forwarding)
        opened = result;
    emit OutsideAddressesShown(OutsideAddresses(), UnusualPort());
    // Said while the window shows the wait; a game begun meanwhile keeps its own status.
    if (!awaitingPeer || !Waiting())
        return;
    session.SetStatus(NetTexts::RouterAnswer(result, router.Template().port));
}

QString NetSetUp::OutsideAddresses() const
{
    // Each as the other player types it: the client's box takes an address, not a port.
    QStringList parts;
    if (forwarding)
        parts << opened.outsideAddress;
    const QString v6 = RouterPort::GlobalIPv6();
    if (!v6.isEmpty())
        parts << v6;
    return parts.join(QStringLiteral("; "));
}

quint16 NetSetUp::UnusualPort() const
{
    const qint32 port = forwarding && opened.outsidePort ? opened.outsidePort : session.Data().LocalPortNum;
    return port == NetTexts::UsualPort || port <= 0 || port > 65535 ? 0 : quint16(port);
}
