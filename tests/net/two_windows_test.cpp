// SPDX-License-Identifier: GPL-3.0-or-later
// Two real main windows in one process, each with its own settings directory, playing over
// loopback; a raw socket stands in for a peer where the bytes must be exact.

#include "net/net_play.h"
#include "tests/net/playing_copy.h"
#include "ui/digit_line_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTest>

namespace {

const QString kNotConnected = u"Соединение отсутствует"_qs;
const QString kListenMessage = u"Установите Ваш компьютер клиентом и повторите соединение!"_qs;

using Copy = PlayingCopy;

// Both copies at the number entry of a network game.
void ConnectPair(Copy& server, Copy& client)
{
    server.Connect();
    client.Connect();
    QTRY_VERIFY(client.Session().NetworkGameUnderWay());
    QTRY_VERIFY(server.Session().NetworkGameUnderWay());
    QVERIFY(server.Shown("FrameGameNew") && client.Shown("FrameGameNew"));
}

// A raw server on a free loopback port, for a client copy to connect to.
struct RawServer {
    QTcpServer server;
    qint32 port = 0;
    RawServer()
    {
        port = FreeLoopbackPort();
        server.listen(QHostAddress::Any, quint16(port));
    }
    // The client connects; null when it did not come within 5 s.
    QTcpSocket* Accept(Copy& client)
    {
        client.Connect();
        return server.waitForNewConnection(5000) ? server.nextPendingConnection() : nullptr;
    }
};

QByteArray ReadUntil(QTcpSocket& s, qsizetype size)
{
    QByteArray got;
    const bool complete = QTest::qWaitFor([&] {
        got += s.readAll();
        return got.size() >= size;
    });
    Q_UNUSED(complete);   // the caller compares what came
    return got;
}

// Typed keys, Cyrillic ones too (QTest's own typing knows only ASCII).
void Type(QWidget* box, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}   // namespace

class TwoWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void wholeGame_data();
    void wholeGame();
    void chatWhileBoxesAreOpen();
    void computerGameEndsNetPlay();
    void announcementMidGame();
    void fastTypingBothWays();
    void chatOnTheWire();
    void peerCloses_data();
    void peerCloses();
    void busyPortFailsListen();
    void requestWhileClientIsNotAccepted();
    void serverPressedTwice();
    void failedAttemptReopensSetUp();
};

void TwoWindowsTest::wholeGame_data()
{
    QTest::addColumn<QStringList>("serverGuesses");
    QTest::addColumn<QStringList>("clientGuesses");
    QTest::addColumn<QString>("serverStatus");
    QTest::addColumn<QString>("clientStatus");
    // The server hides 4071, the client 0295.
    QTest::newRow("draw") << QStringList{u"1111"_qs, u"0295"_qs} << QStringList{u"2222"_qs, u"4071"_qs} << u"Ничья!"_qs
                          << u"Ничья!"_qs;
    QTest::newRow("server wins") << QStringList{u"0259"_qs, u"0295"_qs} << QStringList{u"4017"_qs, u"7104"_qs}
                                 << u"Вы выиграли!"_qs << u"Вы проиграли!"_qs;
}

void TwoWindowsTest::wholeGame()
{
    QFETCH(QStringList, serverGuesses);
    QFETCH(QStringList, clientGuesses);
    QFETCH(QString, serverStatus);
    QFETCH(QString, clientStatus);
    const qint32 port = FreeLoopbackPort();
    Copy server(true, port);
    Copy client(false, port);
    ConnectPair(server, client);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(client.Get<QLabel>("Label1_1")->text(), u"(из 4 знаков)"_qs);
    QCOMPARE(server.form->width(), client.form->width());

    // The server hides its number first: it waits for the client's before it may guess.
    server.HideNumber(u"4071"_qs);
    QCOMPARE(server.Status(), NetTexts::WaitingForNumber());
    QVERIFY(!server.Get<QPushButton>("CommandSet")->isEnabled());
    client.HideNumber(u"0295"_qs);
    QCOMPARE(client.Status(), u"Ход соперника"_qs);
    QTRY_COMPARE(server.Status(), u"Ваш ход"_qs);
    QVERIFY(server.Shown("FrameChat") && client.Shown("FrameChat"));

    for (qsizetype i = 0; i < serverGuesses.size(); ++i) {
        server.Guess(serverGuesses[i]);
        QTRY_COMPARE(client.Status(), u"Ваш ход"_qs);
        client.Guess(clientGuesses[i]);
        QTRY_COMPARE(server.Game().MovesAdver, qint16(i + 1));
    }
    QTRY_VERIFY(!server.Session().GameUnderWay());
    QVERIFY(!client.Session().GameUnderWay());
    QCOMPARE(server.Status(), serverStatus);
    QCOMPARE(client.Status(), clientStatus);
    QTRY_COMPARE(server.boxes.size(), 1);
    QCOMPARE(client.boxes.size(), 1);
    QVERIFY(server.boxes[0].startsWith(serverStatus == u"Вы выиграли!"_qs ? u"Поздравляю Вас!"_qs : serverStatus));
    QCOMPARE(server.Get<DigitLineEdit>("TextSetNum")->text(), u"0295"_qs);
    QCOMPARE(client.Get<DigitLineEdit>("TextSetNum")->text(), u"4071"_qs);
    QCOMPARE(server.Get<MultiLineTextBox>("TextFromMe")->Text(), client.Get<MultiLineTextBox>("TextFromAdver")->Text());
    QCOMPARE(client.Get<MultiLineTextBox>("TextFromMe")->Text(), server.Get<MultiLineTextBox>("TextFromAdver")->Text());

    // The connection outlives the game: typed chat reaches the other window.
    Type(client.Chat(), u"ещё?"_qs);
    QTRY_COMPARE(server.Received()->Text(), u"ещё?"_qs);
}

// A whole game with chat both ways: texts shaped like messages stay chat, and each side's chat
// shows on the other while that side's end-of-game box is open.
void TwoWindowsTest::chatWhileBoxesAreOpen()
{
    const qint32 port = FreeLoopbackPort();
    Copy server(true, port);
    Copy client(false, port);
    ConnectPair(server, client);
    if (QTest::currentTestFailed())
        return;
    auto say = [](Copy& from, Copy& to, const QString& text) {
        from.Chat()->clear();
        Type(from.Chat(), text);
        return QTest::qWaitFor([&] { return to.Received()->Text() == text; });
    };
    // Before either number is hidden: a number's shape typed key by key is chat at once; one
    // pasted after a keystroke could read as that key and a number, so it waits, and the chat
    // frame says so, until our own number is out.
    Type(client.Chat(), u"NUM0000"_qs);
    QTRY_COMPARE(server.Received()->Text(), u"NUM0000"_qs);
    QCOMPARE(server.Game().NumAdver, QString());
    client.Chat()->clear();
    Type(client.Chat(), u"x"_qs);
    QTRY_COMPARE(server.Received()->Text(), u"x"_qs);
    QApplication::clipboard()->setText(u"yNUM0000"_qs);
    QTest::keyClick(client.Chat(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(client.Chat()->Text(), u"xyNUM0000"_qs);
    QCOMPARE(client.Get<QGroupBox>("FrameChat")->title(), NetTexts::ChatWaitingCaption());
    QTest::qWait(300);
    QCOMPARE(server.Received()->Text(), u"x"_qs);
    client.HideNumber(u"0295"_qs);
    QTRY_COMPARE(server.Received()->Text(), u"xyNUM0000"_qs);
    QCOMPARE(server.Game().NumAdver, u"0295"_qs);
    QCOMPARE(client.Get<QGroupBox>("FrameChat")->title(), u"Чат "_qs);
    server.HideNumber(u"4071"_qs);
    QTRY_COMPARE(server.Status(), u"Ваш ход"_qs);

    QVERIFY(say(server, client, u"a TTT b"_qs));
    QVERIFY(say(client, server, u"CCC1 NUM1234"_qs));
    server.Guess(u"1111"_qs);
    QTRY_COMPARE(client.Status(), u"Ваш ход"_qs);
    // A guess's shape typed in the middle of the game is chat, and a guess right after it
    // still counts as the move.
    client.Chat()->clear();
    Type(client.Chat(), u"NNN4071"_qs);
    client.Guess(u"2222"_qs);
    QTRY_COMPARE(server.Game().MovesAdver, qint16(1));
    QCOMPARE(server.Game().MoveAdver, u"2222"_qs);
    QCOMPARE(server.Received()->Text(), u"NNN4071"_qs);

    // The last exchange: the client's box opens at its own guess, the server's when that guess
    // arrives; the other side's chat shows while each is open.
    QString seenByServer, seenByClient;
    server.whileBoxOpen = [&](const QString&) {
        if (say(client, server, u"gg"_qs))
            seenByServer = server.Received()->Text();
    };
    client.whileBoxOpen = [&](const QString&) {
        QVERIFY(QTest::qWaitFor([&] { return !server.Session().GameUnderWay(); }));
        if (say(server, client, u"спасибо, NNN0295"_qs))
            seenByClient = client.Received()->Text();
    };
    server.Guess(u"0295"_qs);
    QTRY_COMPARE(client.Status(), u"Ваш ход"_qs);
    client.Guess(u"4071"_qs);
    QTRY_VERIFY(!server.Session().GameUnderWay());
    QTRY_COMPARE(seenByServer, u"gg"_qs);
    QCOMPARE(seenByClient, u"спасибо, NNN0295"_qs);
    QVERIFY(!client.Session().GameUnderWay());
    QTRY_COMPARE(server.boxes.size(), 1);
    QCOMPARE(client.boxes.size(), 1);
    QCOMPARE(server.Status(), u"Ничья!"_qs);
    QCOMPARE(client.Status(), u"Ничья!"_qs);
    QCOMPARE(server.Get<MultiLineTextBox>("TextFromMe")->Text(), client.Get<MultiLineTextBox>("TextFromAdver")->Text());
    QCOMPARE(client.Get<MultiLineTextBox>("TextFromMe")->Text(), server.Get<MultiLineTextBox>("TextFromAdver")->Text());
    QCOMPARE(server.Game().MovesAdver, qint16(2));
    QCOMPARE(client.Game().MovesAdver, qint16(2));
}

// "Игра с компьютером" from the network number entry ends network play: the peer sees the
// close, and nothing it sent reaches the computer game.
void TwoWindowsTest::computerGameEndsNetPlay()
{
    RawServer raw;
    Copy client(false, raw.port);
    QTcpSocket* peer = raw.Accept(client);
    QVERIFY(peer);
    peer->write("CCC4");
    QTRY_VERIFY(client.Session().NetworkGameUnderWay());
    client.Get<QAction>("MnuGameNewComp")->trigger();
    QCOMPARE(client.boxes, QStringList());
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    client.HideNumber(u"1234"_qs);
    QVERIFY(client.Session().ComputerGameUnderWay());
    const QString computers = client.Game().NumAdver;
    peer->write("NUM5555NNN1234");
    QTest::qWait(100);
    QCOMPARE(client.Game().NumAdver, computers);
    QCOMPARE(client.Game().MovesAdver, qint16(0));
    QCOMPARE(client.Status(), u"Ваш ход"_qs);
}

// An announcement in the middle of a game starts a new one, its number entry on top.
void TwoWindowsTest::announcementMidGame()
{
    RawServer raw;
    Copy client(false, raw.port);
    QTcpSocket* peer = raw.Accept(client);
    QVERIFY(peer);
    peer->write("CCC4NUM1234");
    QTRY_COMPARE(client.Game().NumAdver, u"1234"_qs);
    client.HideNumber(u"5678"_qs);
    peer->write("NNN1111");
    QTRY_VERIFY(client.Get<QPushButton>("CommandSet")->isEnabled());
    client.Guess(u"2222"_qs);
    QVERIFY(client.Shown("FrameMe"));
    peer->write("CCC3");
    QTRY_COMPARE(client.Game().LenOfNum, qint16(3));
    QVERIFY(client.Shown("FrameGameNew"));
    QVERIFY(!client.Shown("FrameMe") && !client.Shown("FrameAdver") && !client.Shown("FrameChat"));
    QCOMPARE(client.Get<QLabel>("Label1_1")->text(), u"(из 3 знаков)"_qs);
    QCOMPARE(client.Get<QLabel>("LabelStatus_1")->text(), QString());
    QCOMPARE(client.Game().MovesMe, qint16(0));
    QVERIFY(client.Get<DigitLineEdit>("TextGameNew")->hasFocus() || !client.form->isActiveWindow());
    client.HideNumber(u"987"_qs);
    QCOMPARE(ReadUntil(*peer, 7 + 7 + 7), QByteArray("NUM5678NNN2222NUM987"));
}

// Both players type fast at once, in the middle of a game, with shapes of moves and tags
// typed key by key and a key deleted now and then: TCP merges the sends, and each window ends
// with what the other typed, with no move taken from the chat.
void TwoWindowsTest::fastTypingBothWays()
{
    const qint32 port = FreeLoopbackPort();
    Copy server(true, port);
    Copy client(false, port);
    ConnectPair(server, client);
    if (QTest::currentTestFailed())
        return;
    client.HideNumber(u"0295"_qs);
    server.HideNumber(u"4071"_qs);
    QTRY_COMPARE(server.Status(), u"Ваш ход"_qs);
    const QString keys[2] = {u"ход NNN1234, потом TTT и NUM5678 "_qs, u"NNN4321NNN TTT привет NNN99 "_qs};
    for (int round = 0; round < 6; ++round)
        for (int k = 0; k < keys[0].size() || k < keys[1].size(); ++k) {
            Copy* copies[2] = {&server, &client};
            for (int side = 0; side < 2; ++side) {
                if (k >= keys[side].size())
                    continue;
                MultiLineTextBox* box = copies[side]->Chat();
                if ((k + side) % 11 == 10)
                    QTest::keyClick(box, Qt::Key_Backspace);
                Type(box, keys[side].mid(k, 1));
            }
            QCoreApplication::processEvents();   // a key now and then reaches the peer alone
        }
    QTRY_COMPARE(client.Received()->Text(), server.Chat()->Text());
    QTRY_COMPARE(server.Received()->Text(), client.Chat()->Text());
    QCOMPARE(server.Game().MovesAdver, qint16(0));
    QCOMPARE(client.Game().MovesAdver, qint16(0));
    QCOMPARE(server.Status(), u"Ваш ход"_qs);
}

void TwoWindowsTest::chatOnTheWire()
{
    RawServer raw;
    Copy client(false, raw.port);
    QTcpSocket* peer = raw.Accept(client);
    QVERIFY(peer);
    peer->write("CCC4");
    QTRY_VERIFY(client.Session().NetworkGameUnderWay());
    client.HideNumber(u"1234"_qs);
    QCOMPARE(ReadUntil(*peer, 7), QByteArray("NUM1234"));
    peer->write("NUM4321NNN5678");
    QTRY_VERIFY(client.Get<QPushButton>("CommandSet")->isEnabled());

    // Every key sends the whole text at once, and nothing more goes out.
    client.Chat()->setFocus();
    QTest::keyClicks(client.Chat(), u"abc"_qs);
    QCOMPARE(ReadUntil(*peer, 15), QByteArray("TTTaTTTabTTTabc"));
    // Enter in the chat is a line break on the wire and no guess, though a guess is typed.
    QTest::keyClicks(client.Get<DigitLineEdit>("TextSetNum"), u"9999"_qs);
    QTest::keyClick(client.Chat(), Qt::Key_Return);
    QCOMPARE(ReadUntil(*peer, 8), QByteArray("TTTabc\r\n"));
    QCOMPARE(client.Game().MovesMe, qint16(0));
    Type(client.Chat(), u"Ж"_qs);
    QCOMPARE(ReadUntil(*peer, 9), QByteArray("TTTabc\r\n\xc6"));

    // Received text with CR LF: two lines in the box, the caret at the end.
    peer->write("TTT\xc4\xe0\r\n\xed\xe5\xf2");
    QTRY_COMPARE(client.Received()->Text(), u"Да\r\nнет"_qs);
    QCOMPARE(client.Received()->blockCount(), 2);
    QVERIFY(client.Received()->textCursor().atEnd());

    // The longest chat text holds for a paste too; what is sent is what the box kept.
    client.Chat()->clear();
    QCOMPARE(ReadUntil(*peer, 3), QByteArray("TTT"));   // emptying is a change too
    QApplication::clipboard()->setText(QString(70000, u'я'));
    QTest::keyClick(client.Chat(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(client.Chat()->Text().size(), qsizetype(65500));
    const QByteArray last = ReadUntil(*peer, 3 + 65500);
    QCOMPARE(last, QByteArray("TTT") + QByteArray(65500, '\xff'));
}

void TwoWindowsTest::peerCloses_data()
{
    QTest::addColumn<bool>("serverStays");
    QTest::newRow("client leaves") << true;
    QTest::newRow("server leaves") << false;
}

// The other program ends at the number entry: the one left hides its number and is told
// that nobody is there, rather than offered a move or kept waiting for the peer's number.
void TwoWindowsTest::peerCloses()
{
    QFETCH(bool, serverStays);
    const qint32 port = FreeLoopbackPort();
    auto server = std::make_unique<Copy>(true, port);
    auto client = std::make_unique<Copy>(false, port);
    ConnectPair(*server, *client);
    if (QTest::currentTestFailed())
        return;
    Copy& stays = serverStays ? *server : *client;
    (serverStays ? client : server).reset();   // the program ends, and its socket with it
    QTRY_COMPARE(stays.Status(), kNotConnected);
    QVERIFY(stays.Session().NetworkGameUnderWay());
    QVERIFY(stays.Shown("FrameGameNew"));
    stays.HideNumber(u"1234"_qs);
    QVERIFY(stays.Shown("FrameMe") && stays.Shown("FrameAdver"));
    QVERIFY(stays.Session().NetworkGameUnderWay());
    QCOMPARE(stays.Status(), kNotConnected);
    QVERIFY(!stays.Get<QPushButton>("CommandSet")->isEnabled());
    QTest::qWait(50);   // nothing comes later to say otherwise
    QCOMPARE(stays.Status(), kNotConnected);
}

void TwoWindowsTest::busyPortFailsListen()
{
    const qint32 port = FreeLoopbackPort();
    Copy first(true, port);
    first.Connect();
    Copy second(true, port);
    second.Connect();
    QCOMPARE(second.boxes, QStringList{kListenMessage});
    QCOMPARE(second.Status(), u"Настройка игры по сети"_qs);
    QVERIFY(second.Shown("FrameNetParam"));
    // The user does as told: client role, same button.
    second.Get<QRadioButton>("OptionServer_1")->click();
    QVERIFY(second.Get<QLineEdit>("TextIPAdver")->isVisible());
    second.PressConnection();
    QTRY_VERIFY(second.Session().NetworkGameUnderWay());
    QTRY_VERIFY(first.Session().NetworkGameUnderWay());
}

void TwoWindowsTest::requestWhileClientIsNotAccepted()
{
    const qint32 port = FreeLoopbackPort();
    Copy server(true, port);
    server.Connect();
    server.SetUp();
    server.Get<QRadioButton>("OptionServer_1")->click();   // listening goes on
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(raw.waitForConnected(5000));
    QTRY_COMPARE(raw.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(raw.readAll(), QByteArray());
    QVERIFY(!server.Session().GameUnderWay());
    QVERIFY(server.Shown("FrameNetParam"));
}

void TwoWindowsTest::serverPressedTwice()
{
    const qint32 port = FreeLoopbackPort();
    Copy server(true, port);
    server.Connect();
    server.SetUp();
    server.PressConnection();
    QCOMPARE(server.boxes, QStringList());
    QCOMPARE(server.Status(), u"Попытка установить соединение..."_qs);
    QVERIFY(!server.Shown("FrameNetParam"));
    Copy client(false, port);
    client.Connect();
    QTRY_VERIFY(client.Session().NetworkGameUnderWay());
}

void TwoWindowsTest::failedAttemptReopensSetUp()
{
    const qint32 port = FreeLoopbackPort();   // nobody listens there yet
    Copy client(false, port);
    client.Connect();
    QTRY_COMPARE(client.Status(), NetTexts::ConnectFailure(Winsock::ConnectFailure::Refused));
    QVERIFY(client.Shown("FrameNetParam"));
    Copy server(true, port);
    server.Connect();
    QTest::keyClick(client.Get<QLineEdit>("TextIPAdver"), Qt::Key_Return);   // the default button
    QTRY_VERIFY(client.Session().NetworkGameUnderWay());
}

QTEST_MAIN(TwoWindowsTest)
#include "two_windows_test.moc"
