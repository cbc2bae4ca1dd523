// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_play.h"

#include "net/wire_codec.h"
#include "support/app_identity.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {
const QString kStatusNotConnected = QStringLiteral("Соединение отсутствует");
const QString kStatusYourMove = QStringLiteral("Ваш ход");
constexpr int kNetWidthTwips = 9660;
constexpr qsizetype kMaxHeldGuesses = 16;

// A number read the classic way: blanks anywhere are skipped, reading stops at the first
// character that cannot continue the number, no number at all is 0, and the value is rounded
// to the nearest whole number with a half going to the even neighbour. A value beyond 16 bits
// is clamped, which keeps it out of 1..8 as it is.
qint16 ReadWholeNumber(const QString& text)
{
    QString number;
    bool digits = false, point = false, exponent = false;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        const QChar last = number.isEmpty() ? QChar() : number.back();
        if (c >= u'0' && c <= u'9') {
            if (!exponent)
                digits = true;
            number.append(c);
        } else if ((c == u'+' || c == u'-') && (number.isEmpty() || last == u'e')) {
            number.append(c);
        } else if (c == u'.' && !point && !exponent) {
            point = true;
            number.append(c);
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            exponent = true;
            number.append(u'e');
        } else {
            break;
        }
    }
    while (!number.isEmpty() && !number.back().isDigit() && number.back() != u'.')
        number.chop(1);                   // a trailing sign or "e" has no digits to go with
    bool ok = false;
    const double value = digits ? number.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value))
        return digits && std::isinf(value) ? std::numeric_limits<qint16>::max() : 0;
    const double rounded = std::nearbyint(value);  // the default mode rounds a half to even
    if (rounded > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (rounded < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(rounded);
}

bool ValidLength(qint64 n) { return n >= 1 && n <= 8; }
}

NetPlay::NetPlay(GameData& game, GameRules& gameRules, Winsock& socket, GameWindow& gameWindow,
                 NetWindow& netWindow, QObject* parent)
    : QObject(parent), g(game), rules(gameRules), sock(socket), gw(gameWindow), nw(netWindow)
{
    connect(&sock, &Winsock::ConnectionRequest, this, &NetPlay::WinsockConnectionRequest);
    connect(&sock, &Winsock::DataArrival, this, &NetPlay::WinsockDataArrival);
    connect(&sock, &Winsock::Closed, this, &NetPlay::WinsockClose);
    connect(&sock, &Winsock::ConnectFailed, this, &NetPlay::WinsockConnectFailed);
}

QString NetPlay::ConnectFailureText(Winsock::ConnectFailure reason)
{
    switch (reason) {
    case Winsock::ConnectFailure::Refused:
        return QStringLiteral("Нет соединения: компьютер соперника отказал в соединении");
    case Winsock::ConnectFailure::HostNotFound:
        return QStringLiteral("Нет соединения: компьютер соперника не найден");
    case Winsock::ConnectFailure::Unreachable:
        return QStringLiteral("Нет соединения: компьютер соперника недоступен");
    case Winsock::ConnectFailure::NoAnswer:
        break;
    }
    return QStringLiteral("Нет соединения: компьютер соперника не отвечает");
}

QString NetPlay::WaitingForNumberText()
{
    return QStringLiteral("Соперник загадывает число");
}

void NetPlay::MnuGameNewNetClick()
{
    if (g.GameState != 0 && !nw.FrameVisible(NetFrame::NetParam) && !nw.FrameVisible(NetFrame::GameNew)
        && !nw.ConfirmEndGame())
        return;
    OpenSetUp();
}

void NetPlay::OpenSetUp()
{
    nw.SetOuterWidthTwips(kNetWidthTwips);
    nw.SetCaption(AppTitle());
    gw.SetStatus(QStringLiteral("Настройка игры по сети"));
    gw.SetMoveCounter(QString());
    g.MovesMe = 0;
    g.MovesAdver = 0;
    for (NetFrame frame : {NetFrame::GameNew, NetFrame::Me, NetFrame::Adver, NetFrame::Chat})
        nw.SetFrameVisible(frame, false);
    if (!nw.TextMessageFromMeText().isEmpty()) {
        nw.SetTextMessageFromMeText(QString());
        TextMessageFromMeChange();
    }
    nw.SetTextMessageFromAdverText(QString());
    nw.SetTextIPMeText(sock.LocalIP());
    nw.CentreFrame(NetFrame::NetParam);
    nw.SetFrameVisible(NetFrame::NetParam, true);
    nw.SetTextLenOfNumCaret(int(nw.TextLenOfNumText().size()));
    nw.SetTextIPAdverCaret(int(nw.TextIPAdverText().size()));
    if (nw.TextLenOfNumVisible())
        nw.FocusTextLenOfNum();
    if (nw.TextIPAdverVisible())
        nw.FocusTextIPAdver();
    nw.SetDefaultCommand(DefaultCommand::CommandConnection);
}

void NetPlay::OptionServerClick(int)
{
    const bool server = Server();
    nw.SetServerFieldsVisible(server);
    if (server && nw.TextLenOfNumVisible())
        nw.FocusTextLenOfNum();
    if (!server && nw.TextIPAdverVisible())
        nw.FocusTextIPAdver();
}

void NetPlay::CommandConnectionClick()
{
    if (Server()) {
        g.LenOfNum = ReadWholeNumber(nw.TextLenOfNumText());
        if (!ValidLength(g.LenOfNum)) {
            gw.ShowMessage(QStringLiteral(
                "Количество знаков в загадываемом числе должно быть в диапазоне от 1 до 8!"));
            if (nw.TextLenOfNumVisible())
                nw.FocusTextLenOfNum();
            return;
        }
        sock.Close();
        receiver.Reset();
        sock.SetLocalPort(g.LocalPortNum);
        if (!sock.Listen()) {
            // The box's advice cannot help where the port itself is barred; say what can.
            if (sock.ListenDenied())
                gw.SetStatus(QStringLiteral("Порт %1 требует особых прав: задайте в настройках обеих копий "
                                            "один и тот же свободный порт выше 1024").arg(g.LocalPortNum));
            gw.ShowMessage(QStringLiteral("Установите Ваш компьютер клиентом и повторите соединение!"));
            sock.SetLocalPort(1);
            return;
        }
    } else {
        const QString host = nw.TextIPAdverText();
        if (host.isEmpty()) {
            gw.ShowMessage(QStringLiteral("Введите IP адрес компьютера соперника и повторите соединение!"));
            if (nw.TextIPAdverVisible())
                nw.FocusTextIPAdver();
            return;
        }
        sock.Close();
        receiver.Reset();
        const qint32 announced = nw.AnnouncedPort(host);
        sock.Connect(host, announced ? announced : g.LocalPortNum);
    }
    gw.SetStatus(QStringLiteral("Попытка установить соединение..."));
    nw.SetFrameVisible(NetFrame::NetParam, false);
}

void NetPlay::WinsockConnectionRequest(qint32 requestId)
{
    if (!Server())
        return;
    // A length refused at the set-up stays in LenOfNum; announcing it would start a game no
    // side can play, so such a request is left unaccepted.
    if (!ValidLength(g.LenOfNum))
        return;
    if (sock.State() != Winsock::sckClosed)
        sock.Close();
    sock.Accept(requestId);
    receiver.Reset();
    sock.SendData(QStringLiteral("CCC") + QString::number(g.LenOfNum));
    PrepareNetGame();
}

void NetPlay::PrepareNetGame()
{
    gw.SetStatus(QStringLiteral("Соединение установлено"));
    nw.SetTextGameNewMaxLength(g.LenOfNum);
    nw.SetLabel1Caption(2, QStringLiteral("Загадайте любое число"));
    nw.SetLabel1Caption(1, QStringLiteral("(из ") + QString::number(g.LenOfNum) + QStringLiteral(" знаков)"));
    nw.SetFrameVisible(NetFrame::NetParam, false);
    nw.SetFrameCaption(NetFrame::GameNew, QStringLiteral("Игра по сети "));
    nw.CentreFrame(NetFrame::GameNew);
    nw.SetFrameVisible(NetFrame::GameNew, true);
    nw.SetDefaultCommand(DefaultCommand::CommandGameNew);
    nw.SetTextGameNewText(QString());
    gw.SetTextSetNumText(QString());
    nw.SetTextMeNumText(QString());
    gw.SetLogText(LogBox::FromMe, QString());
    gw.SetLogText(LogBox::FromAdver, QString());
    gw.SetTextSetNumLocked(false);
    g.GameState = 2;
    nw.SetFrameCaption(NetFrame::Adver, QStringLiteral("Вы разгадываете "));
    nw.SetFrameCaption(NetFrame::Me, QStringLiteral("Соперник разгадывает "));
    // A new game: whatever the peer sent for the last one counts no more.
    numAdverArrived = false;
    awaitingNumAdver = false;
    heldGuesses.clear();
    if (nw.TextGameNewVisible())
        nw.FocusTextGameNew();
}

bool NetPlay::OwnNumberHidden() const
{
    return !gw.TextMeNumText().isEmpty();
}

void NetPlay::GameNewStarted()
{
    if (g.GameState != 2)
        return;
    // The server moves first, but not before the client's number is there to score against;
    // otherwise its guess would be scored against an empty or an old number.
    if (Server() && !numAdverArrived) {
        awaitingNumAdver = true;
        gw.SetCommandSetEnabled(false);
        gw.SetStatus(WaitingForNumberText());
    }
    // A peer that guessed before our number was hidden gets its guess scored now, so that the
    // move comes to us instead of both sides waiting.
    const QStringList held = std::exchange(heldGuesses, {});
    for (const QString& guess : held)
        ReceiveGuess(guess);
}

void NetPlay::WinsockDataArrival(qint32)
{
    Receive(sock.GetData());
}

void NetPlay::Receive(QString text)
{
    receiver.Feed(std::move(text));
    // The length is read anew for every message: a CCC changes it for those after it.
    while (auto message = receiver.Next(g.LenOfNum))
        Dispatch(*message);
}

void NetPlay::Dispatch(const WireMessage& message)
{
    switch (message.kind) {
    case WireMessage::Ttt:
        nw.SetTextMessageFromAdverText(message.payload);
        nw.SetTextMessageFromAdverCaret(int(message.payload.size()));
        break;
    case WireMessage::Ccc: {
        // At most ten digits, so the value fits; a length outside 1..8 is ignored.
        const qint64 n = message.payload.isEmpty() ? 0 : message.payload.toLongLong();
        if (!ValidLength(n))
            break;
        g.LenOfNum = qint16(n);
        PrepareNetGame();
        break;
    }
    case WireMessage::Num:
        g.NumAdver = message.payload;
        numAdverArrived = true;
        if (awaitingNumAdver && g.GameState == 2) {
            awaitingNumAdver = false;
            gw.SetCommandSetEnabled(true);
            gw.SetStatus(kStatusYourMove);
        }
        break;
    case WireMessage::Nnn:
        ReceiveGuess(message.payload);
        break;
    }
}

void NetPlay::ReceiveGuess(const QString& guess)
{
    if (g.GameState == 2 && !OwnNumberHidden()) {
        if (heldGuesses.size() < kMaxHeldGuesses)
            heldGuesses << guess;
        return;
    }
    rules.RecordAdverMove(guess);
    if (Server())
        rules.EvaluateGameEnd(Opponent::NetworkPeer);
}

void NetPlay::WinsockClose()
{
    gw.SetStatus(kStatusNotConnected);
}

void NetPlay::WinsockConnectFailed(Winsock::ConnectFailure reason)
{
    // Only while the window still waits for this attempt; a user who has moved on in the
    // meantime is not pulled back.
    for (NetFrame frame : {NetFrame::NetParam, NetFrame::GameNew, NetFrame::Me, NetFrame::Adver})
        if (nw.FrameVisible(frame))
            return;
    OpenSetUp();
    gw.SetStatus(ConnectFailureText(reason));
}

void NetPlay::TextMessageFromMeChange()
{
    rules.SendToAdver(QStringLiteral("TTT"),
                      WireCodec::ChatToWire(nw.TextMessageFromMeText()).left(WireReceiver::MaxChatLength));
}

void NetPlay::TextMessageFromMeGotFocus()
{
    nw.SetDefaultCommand(DefaultCommand::None);
}

void NetPlay::TextMessageFromMeLostFocus()
{
    nw.SetDefaultCommand(DefaultCommand::CommandSet);
}
