// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up of a network game on one side: opening it, the roles, "Соединение..." with its
// refusals and failures, and the server's acceptance.

#include "tests/net/net_side.h"

#include <QSignalSpy>
#include <QTcpSocket>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
// The refusal texts are compared whole, so rewording a message in the program means changing it
// here too.
const QString kLenMessage = u"Количество знаков в загадываемом числе должно быть в диапазоне от 1 до 8!"_qs;
const QString kIPMessage = u"Введите IP адрес компьютера соперника и повторите соединение!"_qs;
const QString kListenMessage = u"Установите Ваш компьютер клиентом и повторите соединение!"_qs;

#ifdef Q_OS_LINUX
// Takes the right to listen below 1024 from this thread for its lifetime, so a test run as
// root meets the port as a normal user does; the right stays permitted and comes back.
class NoBindPrivilege {
public:
    // Clears the right only in the effective set of the calling thread. held ends up true only if
    // the right was there and capset took it away, so the destructor gives back just what was
    // taken.
    NoBindPrivilege()
    {
        // The pid of 0 in header means the calling thread. If the sets can't be read, held stays
        // false and the destructor does nothing.
        if (syscall(SYS_capget, &header, data) != 0)
            return;
        // Capabilities are numbered across two 32-bit words; this one lies below 32, so its bit is
        // in data[0].
        const __u32 bit = 1u << CAP_NET_BIND_SERVICE;
        held = (data[0].effective & bit) != 0;
        if (!held)
            return;
        data[0].effective &= ~bit;
        held = syscall(SYS_capset, &header, data) == 0;
    }
    ~NoBindPrivilege()
    {
        if (held) {
            // data still holds the sets read by the constructor. Raising the effective bit again
            // is allowed because the permitted bit was never cleared.
            data[0].effective |= 1u << CAP_NET_BIND_SERVICE;
            syscall(SYS_capset, &header, data);
        }
    }
    // A copy would give the right back when it is destroyed, while the other object still counts
    // on its absence.
    NoBindPrivilege(const NoBindPrivilege&) = delete;
    NoBindPrivilege& operator=(const NoBindPrivilege&) = delete;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface transfers two of these structs, so a single one would be overrun
    // by capget.
    __user_cap_data_struct data[2]{};
    bool held = false;
};
#endif
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests build their own NetSide objects, press the user's buttons and
// compare the fake window, the game data and the socket state. Both ends of a connection live in
// this one thread, so whatever depends on the network is awaited with QTRY_ macros, which keep the
// event loop running; a plain QCOMPARE there would look too early.
class NetPlayTest : public QObject {
    Q_OBJECT
private slots:
    void openSetUp_data();
    void openSetUp();
    void openSetUpWhileGameRuns_data();
    void openSetUpWhileGameRuns();
    void serverLength_data();
    void serverLength();
    void emptyPeerAddress();
    void busyPortFailsListen();
    void privilegedPortNamesTheWayOut();
    void serverPressedTwiceListensAgain();
    void requestWhileClientIsNotAccepted();
    void acceptAnnouncesAndPrepares();
    void failedAttemptReopensSetUp();
    void addressForms_data();
    void addressForms();
};

void NetPlayTest::openSetUp_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("chat");
    QTest::newRow("server") << true << QString();
    QTest::newRow("client, old chat text") << false << u"пока"_qs;
}

void NetPlayTest::openSetUp()
{
    QFETCH(bool, server);
    QFETCH(QString, chat);
    NetSide side(server, FreePort());
    side.w.TextIPAdver = u"10.0.0.7"_qs;
    if (!chat.isEmpty())
        side.TypeChat(chat);
    side.w.TextMessageFromAdver = u"старое"_qs;
    // Leftovers of the finished game; the checks below expect opening the set-up to wipe them.
    side.w.MoveCounter = u"Ходов: 3 "_qs;
    side.g.MovesMe = side.g.MovesAdver = 3;
    side.session.SetPhase(Phase::Playing);   // a game decided, its boards still shown

    side.net.SetUp().OpenNetworkGame();

    // The Playing phase alone must not bring up the give-up question; openSetUpWhileGameRuns()
    // covers the case where it does.
    QCOMPARE(side.w.ConfirmAsked, 0);
    QCOMPARE(side.w.OuterWidthTwips, 9660);
    QCOMPARE(side.w.Caption, u"Цифролов"_qs);
    QCOMPARE(side.w.MoveCounter, QString());
    QCOMPARE(side.g.MovesMe, qint16(0));
    QCOMPARE(side.g.MovesAdver, qint16(0));
    for (NetFrame f : {NetFrame::GameNew, NetFrame::Me, NetFrame::Adver, NetFrame::Chat})
        QVERIFY(!side.w.Frames[f]);
    QVERIFY(side.w.Frames[NetFrame::NetParam]);
    // ShowPhase() counts a centring each time it shows the set-up, so 1 also proves that the phase
    // was announced only once.
    QCOMPARE(side.w.Centred[NetFrame::NetParam], 1);
    QCOMPARE(side.w.TextMessageFromMe, QString());
    QCOMPARE(side.w.TextMessageFromAdver, QString());
    // Emptying a chat text is a change: it is sent, and without a connection that shows.
    QCOMPARE(side.w.Status, chat.isEmpty() ? u"Настройка игры по сети"_qs : u"Соединение отсутствует"_qs);
    QCOMPARE(side.w.TextIPMe, side.sock.LocalIP());
    QCOMPARE(side.w.CaretLenOfNum, 1);
    QCOMPARE(side.w.CaretIPAdver, 8);
    // ShowPhase() offers the focus to both boxes, but FocusBox() records a move only for the
    // visible one, so the role decides which single name is listed.
    QCOMPARE(side.w.Focus, QStringList{server ? u"TextLenOfNum"_qs : u"TextIPAdver"_qs});
    QCOMPARE(side.w.Default, DefaultCommand::CommandConnection);
    QCOMPARE(side.sock.State(), int(Winsock::sckClosed));
}

void NetPlayTest::openSetUpWhileGameRuns_data()
{
    QTest::addColumn<Phase>("shown");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("asked");
    // The answer matters only in the rows that ask. The last two rows keep it at No to show that
    // the set-up opens without consulting it.
    QTest::newRow("game frames, No") << Phase::Playing << false << 1;
    QTest::newRow("game frames, Yes") << Phase::Playing << true << 1;
    QTest::newRow("number entry shown") << Phase::NetNumber << false << 0;
    QTest::newRow("set-up shown") << Phase::NetSetUp << false << 0;
}

void NetPlayTest::openSetUpWhileGameRuns()
{
    QFETCH(Phase, shown);
    QFETCH(bool, answer);
    QFETCH(int, asked);
    NetSide side(true, FreePort());
    // openSetUp() goes to Playing without this call and is asked nothing.
    side.session.NewBoard(Opponent::NetworkPeer);
    side.w.ConfirmAnswer = answer;
    side.PressConnection();   // listening, so that Yes has something to close
    // A successful press hides the set-up frame, so the phase under test has to be put up after
    // it.
    side.session.SetPhase(shown);
    // A marker: it survives only if the request to open the set-up is turned down.
    side.w.Status = u"Ваш ход"_qs;

    side.net.SetUp().OpenNetworkGame();

    QCOMPARE(side.w.ConfirmAsked, asked);
    // For "game frames, No" this is false, as the question was asked and declined; for "number
    // entry shown" it is true because nothing was asked.
    const bool opened = asked == 0 || answer;
    QCOMPARE(side.w.Status, opened ? u"Настройка игры по сети"_qs : u"Ваш ход"_qs);
    QCOMPARE(side.w.Frames[NetFrame::NetParam], opened);
    // Only a confirmed give-up closes the socket. Opening the set-up without a question leaves the
    // listener running.
    QCOMPARE(side.sock.State(), int(asked && answer ? Winsock::sckClosed : Winsock::sckListening));
}

// The length box read as a number, rounded half to even; only 1 to 8 pass, the others leave
// the socket as it was.
void NetPlayTest::serverLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lenOfNum");
    QTest::newRow("digit") << u"4"_qs << 4;
    QTest::newRow("blanks ignored") << u" 1 "_qs << 1;
    // 2.5 is as near to 2 as to 3 and goes to the even 2; 7.5 goes to 8 and so still passes the
    // range check.
    QTest::newRow("half to even, down") << u"2.5"_qs << 2;
    QTest::newRow("half to even, up") << u"7.5"_qs << 8;
    QTest::newRow("stops at a letter") << u"3x9"_qs << 3;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("letters") << u"abc"_qs << 0;
    QTest::newRow("zero") << u"0"_qs << 0;
    QTest::newRow("nine") << u"9"_qs << 9;
    QTest::newRow("negative") << u"-3"_qs << -3;
    // Values too large for the field stop at 32767, the highest qint16, instead of wrapping round
    // into what might be a valid length.
    QTest::newRow("beyond 16 bits") << u"99999999999"_qs << 32767;
    // The letter e is read as an exponent here, unlike the x in "3x9", which ends the number.
    QTest::newRow("exponent") << u"8e0"_qs << 8;
    QTest::newRow("huge exponent") << u"1e999"_qs << 32767;
}

void NetPlayTest::serverLength()
{
    QFETCH(QString, text);
    QFETCH(int, lenOfNum);
    const qint32 port = FreePort();
    NetSide side(true, port);
    side.net.SetUp().OpenNetworkGame();
    side.w.TextLenOfNum = text;
    // Opening the set-up has already moved the focus; clearing the list leaves only the moves
    // caused by the press.
    side.w.Focus.clear();
    side.PressConnection();
    // The length is stored even when it is refused: "9" leaves 9 in LenOfNum, so the field alone
    // doesn't prove a valid set-up.
    QCOMPARE(side.g.LenOfNum, qint16(lenOfNum));
    const bool valid = lenOfNum >= 1 && lenOfNum <= 8;
    QCOMPARE(side.w.Messages, valid ? QStringList() : QStringList{kLenMessage});
    QCOMPARE(side.sock.State(), int(valid ? Winsock::sckListening : Winsock::sckClosed));
    QCOMPARE(side.w.Frames[NetFrame::NetParam], !valid);
    QCOMPARE(side.w.Status, valid ? u"Попытка установить соединение..."_qs : u"Настройка игры по сети"_qs);
    QCOMPARE(side.w.Focus, valid ? QStringList() : QStringList{u"TextLenOfNum"_qs});
    if (valid)
        QCOMPARE(side.sock.LocalPort(), port);
}

void NetPlayTest::emptyPeerAddress()
{
    NetSide side(false, FreePort());
    side.w.TextIPAdver.clear();
    side.net.SetUp().OpenNetworkGame();
    side.w.Focus.clear();
    side.PressConnection();
    QCOMPARE(side.w.Messages, QStringList{kIPMessage});
    QCOMPARE(side.w.Focus, QStringList{u"TextIPAdver"_qs});
    // The refusal comes before any connection attempt, and the set-up stays open for the address
    // to be typed.
    QCOMPARE(side.sock.State(), int(Winsock::sckClosed));
    QVERIFY(side.w.Frames[NetFrame::NetParam]);
}

void NetPlayTest::busyPortFailsListen()
{
    NetSide first(true, FreePort());
    first.Connect();
    QCOMPARE(first.sock.State(), int(Winsock::sckListening));
    NetSide second(true, first.g.LocalPortNum);
    second.Connect();
    QCOMPARE(second.w.Messages, QStringList{kListenMessage});
    // After a failed listen LocalPort() reads 1, not the port that was asked for.
    QCOMPARE(second.sock.LocalPort(), 1);
    QCOMPARE(second.w.Status, u"Настройка игры по сети"_qs);
    QVERIFY(second.w.Frames[NetFrame::NetParam]);
    // The failed second listen must not disturb the side that holds the port.
    QCOMPARE(first.sock.State(), int(Winsock::sckListening));
    // The default port 183 needs a privilege here (below 1024); a port outside the
    // range gets the same message rather than a port of the system's choosing.
    NetSide outOfRange(true, 0);
    outOfRange.Connect();
    QCOMPARE(outOfRange.w.Messages, QStringList{kListenMessage});
}

void NetPlayTest::privilegedPortNamesTheWayOut()
{
#ifdef Q_OS_LINUX
    // Declared before the side, so the right is gone when the side listens and returns only after
    // the side is destroyed. It needs a name, since a temporary would end with this statement.
    const NoBindPrivilege unprivileged;
    NetSide side(true, 183);
    side.Connect();
    // Linux can be configured to let ordinary processes use low ports; the refusal can't be
    // provoked there.
    if (side.sock.State() == int(Winsock::sckListening))
        QSKIP("this system lets any process listen on port 183");
    QCOMPARE(side.w.Messages, QStringList{kListenMessage});
    // The message box is the same as for a busy port; only the status line tells this cause apart.
    QCOMPARE(side.w.Status, u"Порт 183 требует особых прав: задайте в настройках обеих копий "
                            u"один и тот же свободный порт выше 1024"_qs);
    QCOMPARE(side.sock.LocalPort(), 1);
    QVERIFY(side.w.Frames[NetFrame::NetParam]);
#else
    QSKIP("ports below 1024 need no privilege here");
#endif
}

void NetPlayTest::serverPressedTwiceListensAgain()
{
    NetSide server(true, FreePort());
    server.Connect();
    server.net.SetUp().OpenNetworkGame();
    // Listening again on the same port must not collide with the first listener. An occupied port
    // would give the message seen in busyPortFailsListen().
    server.PressConnection();
    QCOMPARE(server.w.Messages, QStringList());
    QCOMPARE(server.sock.State(), int(Winsock::sckListening));
    // A real client has to get through, since the listening state alone wouldn't prove that the
    // renewed listener accepts.
    NetSide client(false, server.g.LocalPortNum);
    client.Connect();
    QTRY_VERIFY(client.session.NetworkGameUnderWay());
    QCOMPARE(client.g.LenOfNum, qint16(4));
}

void NetPlayTest::requestWhileClientIsNotAccepted()
{
    NetSide side(true, FreePort());
    side.Connect();
    side.session.SetClient(true);   // the user switched the role after listening
    QSignalSpy requests(&side.sock, &Winsock::ConnectionRequest);
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, quint16(side.g.LocalPortNum));
    // Waiting for the request first shows that the connection did reach this side, so the
    // disconnect that follows is a refusal and not a failed attempt.
    QTRY_COMPARE(requests.size(), 1);
    QTRY_COMPARE(raw.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!side.session.GameUnderWay());
    QCOMPARE(side.w.Sent, QStringList());
    // A refused request leaves the listener open, whereas an accepted one ends it.
    QCOMPARE(side.sock.State(), int(Winsock::sckListening));
    QCOMPARE(side.w.Status, u"Попытка установить соединение..."_qs);
}

void NetPlayTest::acceptAnnouncesAndPrepares()
{
    NetSide side(true, FreePort());
    // A length of 1 differs from the default 4, so the label and the maximum length below can't
    // match by chance.
    side.w.TextLenOfNum = u"1"_qs;
    // The box must hold something: ShowPhase() gives the hint checked below only when it empties a
    // filled box.
    side.w.TextGameNew = u"12"_qs;
    side.w.TextSetNum = u"3"_qs;
    side.w.TextSetNumLocked = true;
    side.w.TextFromMe = side.w.TextFromAdver = u"x"_qs;
    side.Connect();
    // A bare socket plays the client, so the exact bytes sent can be read; it never answers, and
    // the server's game starts all the same.
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, quint16(side.g.LocalPortNum));
    QTRY_VERIFY(side.session.NetworkGameUnderWay());
    // TCP may deliver the announcement in pieces, so all four bytes are awaited before reading.
    QTRY_COMPARE(raw.bytesAvailable(), qint64(4));
    QCOMPARE(raw.readAll(), QByteArray("\x43\x43\x43\x31"));
    QCOMPARE(side.sock.State(), int(Winsock::sckConnected));
    QCOMPARE(side.w.Label1[1], u"(из 1 знаков)"_qs);
    QCOMPARE(side.w.Label1[2], u"Загадайте любое число"_qs);
    // ShowPhase() takes this from LenOfNum, so the length has to be stored before the phase
    // changes.
    QCOMPARE(side.w.TextGameNewMaxLength, 1);
    QCOMPARE(side.w.FrameCaptions[NetFrame::GameNew], u"Игра по сети "_qs);
    QCOMPARE(side.w.FrameCaptions[NetFrame::Adver], u"Вы разгадываете "_qs);
    QCOMPARE(side.w.FrameCaptions[NetFrame::Me], u"Соперник разгадывает "_qs);
    QVERIFY(side.w.Frames[NetFrame::GameNew]);
    QVERIFY(!side.w.Frames[NetFrame::NetParam]);
    QCOMPARE(side.w.Default, DefaultCommand::CommandGameNew);
    QCOMPARE(side.w.Focus.last(), u"TextGameNew"_qs);
    // The joined text is empty only if all four boxes are.
    QCOMPARE(side.w.TextSetNum + side.w.TextGameNew + side.w.TextFromMe + side.w.TextFromAdver, QString());
    QVERIFY(!side.w.TextSetNumLocked);
    // "Соединение установлено", then the emptied number box's own hint.
    QCOMPARE(side.w.StatusHistory.mid(side.w.StatusHistory.size() - 2),
             (QStringList{u"Соединение установлено"_qs, u"Загадайте число"_qs}));
    // Listening ends with the first accepted connection.
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, quint16(side.g.LocalPortNum));
    // Either outcome will do: the connection isn't made within two seconds, or it is made and then
    // dropped within two more.
    QVERIFY(!second.waitForConnected(2000) || second.waitForDisconnected(2000));
}

void NetPlayTest::failedAttemptReopensSetUp()
{
    NetSide client(false, FreePort());   // nobody listens there
    client.w.TextIPAdver = u"localhost"_qs;
    client.Connect();
    // Checked without running the event loop, so the attempt can't have failed yet.
    QCOMPARE(client.w.Status, u"Попытка установить соединение..."_qs);
    QVERIFY(!client.w.Frames[NetFrame::NetParam]);
    QTRY_COMPARE(client.w.Status, NetTexts::ConnectFailure(Winsock::ConnectFailure::Refused));
    QVERIFY(client.w.Frames[NetFrame::NetParam]);
    QCOMPARE(client.w.Default, DefaultCommand::CommandConnection);
    QCOMPARE(client.w.Focus.last(), u"TextIPAdver"_qs);
    QCOMPARE(client.sock.State(), int(Winsock::sckError));
    // Retrying at once reaches a server that has come up meanwhile.
    NetSide server(true, client.g.LocalPortNum);
    server.Connect();
    // Pressed straight from the error state, without opening the set-up again; the failed socket
    // has to be reusable.
    client.PressConnection();
    QTRY_VERIFY(client.session.NetworkGameUnderWay());

    // A user who moved on while the attempt was running is left alone.
    NetSide late(false, FreePort());
    late.Connect();
    late.session.SetPhase(Phase::NetNumber);
    // The attempt does fail at the socket, so the unchanged status and hidden frame below show
    // that the failure was ignored, not that it hadn't happened yet.
    QTRY_COMPARE(late.sock.State(), int(Winsock::sckError));
    QCOMPARE(late.w.Status, u"Попытка установить соединение..."_qs);
    QVERIFY(!late.w.Frames[NetFrame::NetParam]);
}

void NetPlayTest::addressForms_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("IPv4") << u"127.0.0.1"_qs;
    QTest::newRow("IPv6") << u"::1"_qs;
    // Brackets are how IPv6 addresses are written in URLs; they have to be accepted as well as the
    // bare form.
    QTest::newRow("IPv6 in brackets") << u"[::1]"_qs;
    QTest::newRow("host name") << u"localhost"_qs;
}

// The server listens on every local address, so each form of the address reaches it.
void NetPlayTest::addressForms()
{
    QFETCH(QString, host);
    NetSide server(true, FreePort());
    server.Connect();
    NetSide client(false, server.g.LocalPortNum);
    client.w.TextIPAdver = host;
    client.Connect();
    // Resolving or connecting: neither closed nor connected yet.
    QVERIFY(client.sock.State() == Winsock::sckResolvingHost || client.sock.State() == Winsock::sckConnecting);
    QTRY_VERIFY(client.session.NetworkGameUnderWay());
    QCOMPARE(client.sock.State(), int(Winsock::sckConnected));
}

// The window is a fake with plain fields, so an application object without a GUI is enough; it
// still provides the event loop that the sockets need.
QTEST_GUILESS_MAIN(NetPlayTest)
#include "net_play_test.moc"
