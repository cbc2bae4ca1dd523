// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/net_play.h"

#include "net/wire_codec.h"
#include "support/app_identity.h"

#include <QElapsedTimer>
#include <cmath>
#include <limits>
#include <utility>

namespace {
const QString kStatusNotConnected = QStringLiteral("Соединение отсутствует");
const QString kStatusYourMove = QStringLiteral("Ваш ход");
constexpr int kNetWidthTwips = 9660;
constexpr int kSocketConnected = 7;
// How often a held chat text is tried again.
constexpr int kChatRetryMs = 250;
// A guess or number never goes out within this time of a chat text, nor a chat text within it
// of a guess or number: a peer that takes each arrival as one message must get them apart.
// Two sends merge there when the second arrives before the reader has taken the first: a
// reader that stalls (our window's worst stall is under 50 ms) or a first segment that is
// lost and sent again (Linux waits at least 200 ms before it resends).
constexpr int kMoveGapMs = 300;
const QString kChatCaption = QStringLiteral("Чат ");

// A number read as the set-up reads it: blanks anywhere are skipped, reading stops at the first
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
    chatTimer.setSingleShot(true);
    connect(&chatTimer, &QTimer::timeout, this, &NetPlay::SendChat);
    outTimer.setSingleShot(true);
    connect(&outTimer, &QTimer::timeout, this, &NetPlay::FlushOutbox);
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

QString NetPlay::ChatCutText()
{
    return QStringLiteral("Сообщение соперника длиннее 65500 знаков: конец отброшен");
}

void NetPlay::MnuGameNewNetClick()
{
    // The network module loads here, at the first use of network play; without it the
    // computer game goes on untouched.
    if (!sock.Ready()) {
        gw.ShowMessage(Winsock::UnavailableText());
        return;
    }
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
        DropConnection();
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
        DropConnection();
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
    ResetReceipt();
    sock.SendData(QStringLiteral("CCC") + QString::number(g.LenOfNum));
    PrepareNetGame();
}

void NetPlay::PrepareNetGame()
{
    gw.SetStatus(QStringLiteral("Соединение установлено"));
    nw.SetTextGameNewMaxLength(g.LenOfNum);
    nw.SetLabel1Caption(2, QStringLiteral("Загадайте любое число"));
    nw.SetLabel1Caption(1, QStringLiteral("(из ") + QString::number(g.LenOfNum) + QStringLiteral(" знаков)"));
    // An announcement in the middle of a game finds the game frames shown; the number entry
    // takes their place, as at the set-up.
    for (NetFrame frame : {NetFrame::NetParam, NetFrame::Me, NetFrame::Adver, NetFrame::Chat})
        nw.SetFrameVisible(frame, false);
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
    heldGuess.reset();
    if (nw.TextGameNewVisible())
        nw.FocusTextGameNew();
}

bool NetPlay::OwnNumberHidden() const
{
    return !gw.TextMeNumText().isEmpty();
}

// Whose move it is has no field: the player may move exactly when "Ввести" is enabled.
bool NetPlay::PeerMayMove() const
{
    if (g.GameState != 2 || heldGuess)
        return false;
    if (Server())
        return OwnNumberHidden() && numAdverArrived && !awaitingNumAdver && !gw.CommandSetEnabled();
    // The server moves first, possibly before this side has hidden its number.
    if (!OwnNumberHidden())
        return g.MovesAdver == 0;
    return !gw.CommandSetEnabled();
}

WireExpect NetPlay::Expect() const
{
    return {g.LenOfNum, g.GameState == 2 && !numAdverArrived, PeerMayMove()};
}

// What the peer may take from this side, as far as this side can know: its number until it
// is sent, and a guess at any time of the game (the peer's own move may be on its way).
WireExpect NetPlay::PeerExpect() const
{
    return {g.LenOfNum, g.GameState == 2 && !OwnNumberHidden(), g.GameState == 2};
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
    // A guess that came before our number was hidden is scored now, so that the move comes to
    // us instead of both sides waiting.
    if (heldGuess && numAdverArrived)
        RecordGuess(*std::exchange(heldGuess, std::nullopt));
    // Our number is on the wire: a held chat text may now be safe.
    if (chatHeld)
        SendChat();
}

void NetPlay::ComputerGameStarting()
{
    if (sock.State() != Winsock::sckClosed)
        DropConnection();
}

void NetPlay::ResetReceipt()
{
    receiver.Reset();
    draining = false;
    ++connection;
    numAdverArrived = false;
    awaitingNumAdver = false;
    heldGuess.reset();
    if (chatHeld)
        nw.SetFrameCaption(NetFrame::Chat, kChatCaption);
    chatHeld = false;
    chatTimer.stop();
    sentChat.clear();
    sentChatBefore.clear();
    outbox.clear();
    outTimer.stop();
    lastSend.invalidate();
}

void NetPlay::DropConnection()
{
    // What waits for its gap goes out before the end: nothing follows it to merge with.
    if (sock.State() == kSocketConnected)
        for (const QString& text : std::exchange(outbox, {}))
            sock.SendData(text);
    sock.Close();
    ResetReceipt();
}

void NetPlay::WinsockDataArrival(qint32)
{
    // Qt does not report new data again while this handler runs, so nothing that can wait
    // (a box, a long layout) may run in it: the receipt follows from the event loop.
    ScheduleReceipt();
}

void NetPlay::ScheduleReceipt()
{
    if (receiptQueued)
        return;
    receiptQueued = true;
    QMetaObject::invokeMethod(this, &NetPlay::ReceiveSlice, Qt::QueuedConnection);
}

void NetPlay::ReceiveSlice()
{
    receiptQueued = false;
    const quint64 current = connection;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!draining) {
            QString data = sock.GetData(SliceBytes);
            if (data.isEmpty())
                return;
            receiver.Feed(std::move(data));
            draining = true;
        }
        // The length is read anew for every message: a CCC changes it for those after it.
        while (auto message = receiver.Next(Expect())) {
            Dispatch(*message);
            if (connection != current)
                return;
            if (clock.elapsed() >= SliceMs) {
                ScheduleReceipt();
                return;
            }
        }
        draining = false;
        if (clock.elapsed() >= SliceMs) {
            if (sock.BytesAvailable() > 0)
                ScheduleReceipt();
            return;
        }
    }
}

void NetPlay::Receive(QString text)
{
    receiver.Feed(std::move(text));
    while (auto message = receiver.Next(Expect()))
        Dispatch(*message);
}

void NetPlay::Dispatch(const WireMessage& message)
{
    switch (message.kind) {
    case WireMessage::Ttt:
        nw.SetTextMessageFromAdverText(message.payload);
        nw.SetTextMessageFromAdverCaret(int(message.payload.size()));
        if (message.cut)
            gw.SetStatus(ChatCutText());
        break;
    case WireMessage::Ccc: {
        const qint16 n = ReadWholeNumber(message.payload);
        if (!ValidLength(n))
            break;
        g.LenOfNum = n;
        // A new game: its moves count from the start.
        g.MovesMe = 0;
        g.MovesAdver = 0;
        gw.SetMoveCounter(QString());
        PrepareNetGame();
        break;
    }
    case WireMessage::Num:
        // Only a network game takes the peer's number (a game against the computer keeps
        // its own).
        if (g.GameState != 2)
            break;
        g.NumAdver = message.payload;
        numAdverArrived = true;
        if (awaitingNumAdver) {
            awaitingNumAdver = false;
            gw.SetCommandSetEnabled(true);
            gw.SetStatus(kStatusYourMove);
        }
        if (heldGuess && OwnNumberHidden())
            RecordGuess(*std::exchange(heldGuess, std::nullopt));
        break;
    case WireMessage::Nnn:
        ReceiveGuess(message.payload);
        break;
    }
    // The message may have changed what the peer can take from us: a held chat may be safe.
    if (chatHeld && message.kind != WireMessage::Ttt)
        SendChat();
}

// The peer's guess counts only when it is the peer's move: out of turn, after the game or in
// a game against the computer it is dropped, and it is never scored against a number that
// has not arrived.
void NetPlay::ReceiveGuess(const QString& guess)
{
    if (!PeerMayMove())
        return;
    if (!OwnNumberHidden() || !numAdverArrived) {
        heldGuess = guess;
        return;
    }
    RecordGuess(guess);
}

void NetPlay::RecordGuess(const QString& guess)
{
    rules.RecordAdverMove(guess);
    if (Server())
        if (const auto message = rules.EndOfExchange(Opponent::NetworkPeer))
            ShowMessageLater(*message);
}

// A box opened in the middle of receipt would hold the receipt up until it closes; from the
// event loop it lets the receipt go on behind it.
void NetPlay::ShowMessageLater(const QString& text)
{
    QTimer::singleShot(0, this, [this, text] { gw.ShowMessage(text); });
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
    chatText = WireCodec::ChatToWire(nw.TextMessageFromMeText()).left(WireReceiver::MaxChatLength);
    SendChat();
}

// Every change goes out at once, as it is, unless a peer of ours could read it as something
// else than this chat (the shape of a move in a paste, say): then it waits, the chat frame
// says so, and it goes out the moment the game makes that reading impossible or the text
// changes to one that reads right; meanwhile the peer keeps the text before it.
void NetPlay::SendChat()
{
    if (!WireReceiver::ReadsAsChatOnly(chatText, sentChat, sentChatBefore, PeerExpect())) {
        if (!chatHeld)
            nw.SetFrameCaption(NetFrame::Chat, ChatWaitingCaption());
        chatHeld = true;
        chatTimer.start(kChatRetryMs);
        return;
    }
    if (chatHeld)
        nw.SetFrameCaption(NetFrame::Chat, kChatCaption);
    chatHeld = false;
    chatTimer.stop();
    if (sock.State() == kSocketConnected) {
        sentChatBefore = std::exchange(sentChat, chatText);
    }
    rules.SendToAdver(QStringLiteral("TTT"), chatText);
}

QString NetPlay::ChatWaitingCaption()
{
    return QStringLiteral("Чат ждёт: текст похож на ход ");
}

// Every message of this side goes out here. A guess or number and a chat text keep a gap
// between them; messages of one kind follow each other at once.
void NetPlay::Send(const QString& text)
{
    if (outbox.isEmpty() && !GapDue(text)) {
        SendNow(text);
        return;
    }
    outbox << text;
    if (!outTimer.isActive())
        outTimer.start(int(qMax<qint64>(0, kMoveGapMs - lastSend.elapsed())));
}

bool NetPlay::GapDue(const QString& text) const
{
    const bool chat = text.startsWith(QStringLiteral("TTT"));
    return lastSend.isValid() && chat != lastSendChat && lastSend.elapsed() < kMoveGapMs;
}

void NetPlay::SendNow(const QString& text)
{
    sock.SendData(text);
    lastSendChat = text.startsWith(QStringLiteral("TTT"));
    lastSend.start();
}

void NetPlay::FlushOutbox()
{
    while (!outbox.isEmpty()) {
        if (GapDue(outbox.first())) {
            outTimer.start(int(qMax<qint64>(0, kMoveGapMs - lastSend.elapsed())));
            return;
        }
        if (sock.State() != kSocketConnected) {
            outbox.clear();
            return;
        }
        SendNow(outbox.takeFirst());
    }
}

void NetPlay::TextMessageFromMeGotFocus()
{
    nw.SetDefaultCommand(DefaultCommand::None);
}

void NetPlay::TextMessageFromMeLostFocus()
{
    nw.SetDefaultCommand(DefaultCommand::CommandSet);
}
