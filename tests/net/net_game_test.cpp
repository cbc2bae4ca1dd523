// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies playing over loopback, and a raw socket standing in for a peer: whole games, the
// chat on the wire, the peer's close, the opening order, and a peer that sends garbage.

#include "tests/net/net_side.h"

#include <QRandomGenerator>
#include <QTcpSocket>

namespace {
const QString kNotConnected = u"Соединение отсутствует"_qs;

// A peer of our own making: the bytes it receives and the bytes it sends are exact.
struct RawServer {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    explicit RawServer(qint32 port) { server.listen(QHostAddress::Any, quint16(port)); }
    bool Accept()
    {
        if (!server.waitForNewConnection(5000))
            return false;
        peer = server.nextPendingConnection();
        return peer != nullptr;
    }
    void Send(const QByteArray& bytes)
    {
        peer->write(bytes);
        peer->flush();
    }
};

// Our copy as the client of a raw server, both at the number entry after the announcement.
struct RawPeerGame {
    qint32 port = FreePort();
    RawServer raw{port};
    NetSide client{false, port};
    bool Start(const QByteArray& first, int timeoutMs = 5000)
    {
        client.Connect();
        if (!raw.Accept())
            return false;
        raw.Send(first);
        return QTest::qWaitFor([&] { return client.session.NetworkGameUnderWay(); }, timeoutMs);
    }
};

QByteArray ReadUntil(QTcpSocket& s, qsizetype size)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < size && t.elapsed() < 5000) {
        if (!s.bytesAvailable())
            QTest::qWait(5);
        got += s.readAll();
    }
    return got;
}
}   // namespace

class NetGameTest : public QObject {
    Q_OBJECT
private slots:
    void wholeGame_data();
    void wholeGame();
    void chatOnTheWire();
    void chatBetweenCopies();
    void peerCloses();
    void serverWaitsForClientNumber();
    void clientHoldsAnEarlyGuess();
    void guessesCountOnlyInTurn();
    void announcementForms_data();
    void announcementForms();
    void badInput_data();
    void badInput();
};

void NetGameTest::wholeGame_data()
{
    QTest::addColumn<QString>("serverNumber");
    QTest::addColumn<QString>("clientNumber");
    QTest::addColumn<QStringList>("serverGuesses");
    QTest::addColumn<QStringList>("clientGuesses");
    QTest::addColumn<QString>("serverStatus");
    QTest::addColumn<QString>("clientStatus");
    QTest::newRow("draw") << u"1234"_qs << u"5678"_qs << QStringList{u"1111"_qs, u"5678"_qs}
                          << QStringList{u"4321"_qs, u"1234"_qs} << u"Ничья!"_qs << u"Ничья!"_qs;
    QTest::newRow("server wins") << u"0007"_qs << u"9990"_qs << QStringList{u"0999"_qs, u"9990"_qs}
                                 << QStringList{u"7000"_qs, u"0070"_qs} << u"Вы выиграли!"_qs << u"Вы проиграли!"_qs;
    QTest::newRow("client wins") << u"0007"_qs << u"9990"_qs << QStringList{u"0999"_qs, u"1234"_qs}
                                 << QStringList{u"7000"_qs, u"0007"_qs} << u"Вы проиграли!"_qs << u"Вы выиграли!"_qs;
}

void NetGameTest::wholeGame()
{
    QFETCH(QString, serverNumber);
    QFETCH(QString, clientNumber);
    QFETCH(QStringList, serverGuesses);
    QFETCH(QStringList, clientGuesses);
    QFETCH(QString, serverStatus);
    QFETCH(QString, clientStatus);
    NetSide server(true, FreePort());
    NetSide client(false, server.g.LocalPortNum);
    ConnectPair(server, client);
    if (QTest::currentTestFailed())
        return;

    client.HideNumber(clientNumber);
    server.HideNumber(serverNumber);
    QTRY_COMPARE(server.g.NumAdver, clientNumber);
    QTRY_COMPARE(client.g.NumAdver, serverNumber);
    QCOMPARE(server.w.Status, u"Ваш ход"_qs);
    QCOMPARE(client.w.Status, u"Ход соперника"_qs);

    for (qsizetype i = 0; i < serverGuesses.size(); ++i) {
        server.Guess(serverGuesses[i]);
        QTRY_VERIFY(client.w.CommandSetIsEnabled);
        QCOMPARE(client.g.MoveAdver, serverGuesses[i]);
        QVERIFY(server.session.NetworkGameUnderWay());
        client.Guess(clientGuesses[i]);
        QTRY_COMPARE(server.g.MovesAdver, qint16(i + 1));
    }
    QTRY_VERIFY(!server.session.GameUnderWay());
    QVERIFY(!client.session.GameUnderWay());
    QCOMPARE(server.w.Status, serverStatus);
    QCOMPARE(client.w.Status, clientStatus);
    QTRY_COMPARE(server.w.Messages.size(), 1);
    QCOMPARE(client.w.Messages.size(), 1);
    QVERIFY(server.w.TextSetNumLocked && client.w.TextSetNumLocked);
    QCOMPARE(server.w.TextSetNum, clientNumber);
    QCOMPARE(client.w.TextSetNum, serverNumber);
    // The logs match across the wire: what one side guessed, the other recorded.
    QCOMPARE(server.g.LogMe.mid(1), client.g.LogAdver.mid(1));
    QCOMPARE(client.g.LogMe.mid(1), server.g.LogAdver.mid(1));
    // The connection outlives the game: chat still passes.
    client.TypeChat(u"ещё?"_qs);
    QTRY_COMPARE(server.w.TextMessageFromAdver, u"ещё?"_qs);
}

void NetGameTest::chatOnTheWire()
{
    RawPeerGame game;
    QVERIFY(game.Start("CCC4"));
    auto& [port, raw, client] = game;
    // Every change goes out at once, as it is: no pacing, no resend.
    for (const QString& text : {u"a"_qs, u"ab"_qs, u"abc"_qs})
        client.TypeChat(text);
    QCOMPARE(ReadUntil(*raw.peer, 15), QByteArray("TTTaTTTabTTTabc"));
    // The box holds LF; the wire carries CR LF and Windows-1251.
    client.TypeChat(u"Привет\nмир\n"_qs);
    const QByteArray expected = QByteArray("TTT\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0\r\n");
    QCOMPARE(ReadUntil(*raw.peer, expected.size()), expected);
    client.TypeChat(QString());
    QCOMPARE(ReadUntil(*raw.peer, 3), QByteArray("TTT"));
    // And the other way: Cyrillic with CR LF shown as it came, caret at the end.
    raw.Send("TTT\xc4\xe0\r\n\xed\xe5\xf2");
    QTRY_COMPARE(client.w.TextMessageFromAdver, u"Да\r\nнет"_qs);
    QCOMPARE(client.w.CaretMessageFromAdver, 7);
}

void NetGameTest::chatBetweenCopies()
{
    NetSide server(true, FreePort());
    NetSide client(false, server.g.LocalPortNum);
    ConnectPair(server, client);
    if (QTest::currentTestFailed())
        return;
    // Quick typing merges sends; a long text is split by TCP. Both end as the last text typed.
    QString text;
    for (int i = 0; i < 300; ++i) {
        text += QChar(u'а' + i % 32);
        client.TypeChat(text);
    }
    QTRY_COMPARE(server.w.TextMessageFromAdver.size(), text.size());
    QCOMPARE(server.w.TextMessageFromAdver, text);
    QCOMPARE(server.w.CaretMessageFromAdver, int(text.size()));
    const QString longText(WireReceiver::MaxChatLength, u'ж');
    server.TypeChat(longText);
    QTRY_COMPARE(client.w.TextMessageFromAdver.size(), longText.size());
    QCOMPARE(client.w.TextMessageFromAdver, longText);
    client.TypeChat(QString());
    QTRY_COMPARE(server.w.TextMessageFromAdver, QString());
}

void NetGameTest::peerCloses()
{
    NetSide server(true, FreePort());
    NetSide client(false, server.g.LocalPortNum);
    ConnectPair(server, client);
    if (QTest::currentTestFailed())
        return;
    client.HideNumber(u"1234"_qs);
    server.HideNumber(u"4321"_qs);
    QTRY_VERIFY(server.w.CommandSetIsEnabled);
    server.TypeChat(u"до свидания"_qs);
    // It goes out once its gap after the number is over; then the server leaves.
    QTRY_COMPARE(client.w.TextMessageFromAdver, u"до свидания"_qs);
    server.sock.Close();
    QTRY_COMPARE(client.w.Status, kNotConnected);
    QCOMPARE(client.w.TextMessageFromAdver, u"до свидания"_qs);   // what came before the close
    QVERIFY(client.session.NetworkGameUnderWay());
    QVERIFY(client.sock.State() != Winsock::sckConnected);
    // Later sends turn into the same status text.
    client.w.ShowStatus(u"x"_qs);
    client.TypeChat(u"?"_qs);
    QCOMPARE(client.w.Status, kNotConnected);
    // "Соединение..." while connected closes the connection first; the peer sees it.
    NetSide server2(true, FreePort());
    NetSide client2(false, server2.g.LocalPortNum);
    ConnectPair(server2, client2);
    if (QTest::currentTestFailed())
        return;
    client2.Connect();
    QTRY_COMPARE(server2.w.Status, kNotConnected);
}

void NetGameTest::serverWaitsForClientNumber()
{
    NetSide server(true, FreePort());
    NetSide client(false, server.g.LocalPortNum);
    ConnectPair(server, client);
    if (QTest::currentTestFailed())
        return;
    server.HideNumber(u"1234"_qs);
    QVERIFY(!server.w.CommandSetIsEnabled);
    QCOMPARE(server.w.Status, NetTexts::WaitingForNumber());
    client.HideNumber(u"5678"_qs);
    QTRY_VERIFY(server.w.CommandSetIsEnabled);
    QCOMPARE(server.w.Status, u"Ваш ход"_qs);
    QCOMPARE(server.g.NumAdver, u"5678"_qs);
    server.Guess(u"5678"_qs);
    QCOMPARE(server.g.PlacedMe, qint16(4));   // scored against the number that arrived
    QTRY_VERIFY(client.w.CommandSetIsEnabled);

    // The next game of the same pair starts over: the old number counts no more.
    server.Connect();
    client.Connect();
    QTRY_VERIFY(client.session.NetworkGameUnderWay());
    QTRY_VERIFY(server.session.NetworkGameUnderWay());
    server.HideNumber(u"1111"_qs);
    QVERIFY(!server.w.CommandSetIsEnabled);
}

// A peer that guesses before our number is hidden, as the wire format allows: the guess
// waits for our number, then the move is ours.
void NetGameTest::clientHoldsAnEarlyGuess()
{
    RawPeerGame game;
    QVERIFY(game.Start("CCC4NUM1234NNN5671"));
    auto& [port, raw, client] = game;
    QTRY_COMPARE(client.g.NumAdver, u"1234"_qs);
    QTest::qWait(50);
    QCOMPARE(client.g.MovesAdver, qint16(0));
    client.HideNumber(u"5678"_qs);
    QCOMPARE(client.g.MovesAdver, qint16(1));
    QCOMPARE(client.g.PlacedAdver, qint16(3));
    QVERIFY(client.w.CommandSetIsEnabled);
    QCOMPARE(client.w.Status, u"Ваш ход"_qs);
    QCOMPARE(client.w.TextFromAdver, FormatLogLine(u"5671"_qs, 3, 0, 1));
    client.Guess(u"1234"_qs);
    QCOMPARE(client.w.Status, u"Вы выиграли!"_qs);
    QCOMPARE(ReadUntil(*raw.peer, 14), QByteArray("NUM5678NNN1234"));
}

// A raw client against our server: a guess before its number is not taken (it would be scored
// against nothing and give the server a move), nor one out of turn.
void NetGameTest::guessesCountOnlyInTurn()
{
    NetSide server(true, FreePort());
    server.Connect();
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, quint16(server.g.LocalPortNum));
    QVERIFY(raw.waitForConnected(5000));
    QCOMPARE(ReadUntil(raw, 4), QByteArray("CCC4"));
    server.HideNumber(u"1234"_qs);
    raw.write("NNN1234");
    raw.flush();
    QTest::qWait(100);
    QCOMPARE(server.g.MovesAdver, qint16(0));
    QVERIFY(!server.w.CommandSetIsEnabled);
    QCOMPARE(server.w.Status, NetTexts::WaitingForNumber());
    raw.write("NUM5678");
    QTRY_VERIFY(server.w.CommandSetIsEnabled);
    raw.write("NNN1111");   // still the server's move
    raw.flush();
    QTest::qWait(100);
    QCOMPARE(server.g.MovesAdver, qint16(0));
    server.Guess(u"5678"_qs);
    QCOMPARE(server.g.PlacedMe, qint16(4));
    raw.write("NNN1111NNN2222");
    QTRY_COMPARE(server.g.MovesAdver, qint16(1));
    QTRY_VERIFY(!server.session.GameUnderWay());
    QTest::qWait(50);
    QCOMPARE(server.g.MovesAdver, qint16(1));
    QCOMPARE(server.g.MoveAdver, u"1111"_qs);
    QCOMPARE(server.w.Status, u"Вы выиграли!"_qs);
    QTRY_COMPARE(server.w.Messages.size(), 1);
    QCOMPARE(ReadUntil(raw, 14), QByteArray("NUM1234NNN5678"));
}

void NetGameTest::announcementForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lenOfNum");   // 0: ignored
    QTest::newRow("digit") << QByteArray("CCC4") << 4;
    QTest::newRow("blank before") << QByteArray("CCC 4") << 4;
    QTest::newRow("plus sign") << QByteArray("CCC+4") << 4;
    QTest::newRow("half to even, up") << QByteArray("CCC3.5") << 4;
    QTest::newRow("half to even, down") << QByteArray("CCC4.5") << 4;
    QTest::newRow("fraction then a number") << QByteArray("CCC2.4NUM12") << 2;
    QTest::newRow("nine") << QByteArray("CCC9") << 0;
    QTest::newRow("zero") << QByteArray("CCC0") << 0;
    QTest::newRow("negative") << QByteArray("CCC-4") << 0;
    QTest::newRow("no number") << QByteArray("CCCx") << 0;
}

void NetGameTest::announcementForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lenOfNum);
    RawPeerGame game;
    const bool started = game.Start(bytes, lenOfNum != 0 ? 5000 : 300);
    QCOMPARE(started, lenOfNum != 0);
    QCOMPARE(game.client.session.NetworkGameUnderWay(), started);
    if (started) {
        QCOMPARE(game.client.g.LenOfNum, qint16(lenOfNum));
        QCOMPARE(game.client.w.Label1[1], u"(из "_qs + QString::number(lenOfNum) + u" знаков)"_qs);
    }
}

void NetGameTest::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("length 9") << QByteArray("CCC9");
    QTest::newRow("length 0") << QByteArray("CCC0");
    QTest::newRow("negative length") << QByteArray("CCC-4");
    QTest::newRow("length not a number") << QByteArray("CCCx");
    QTest::newRow("length beyond 16 bits") << QByteArray("CCC99999");
    QTest::newRow("small tag") << QByteArray("ccc3");
    QTest::newRow("unknown tag") << QByteArray("XXX1234");
    QTest::newRow("short arrival") << QByteArray("NU");
    QTest::newRow("guess with letters") << QByteArray("NNN12a4");
    QTest::newRow("number with NUL") << QByteArray("NUM12\0"
                                                   "4",
                                                   7);
    QTest::newRow("NUL only") << QByteArray(64, '\0');
    QByteArray binary(4096, '\0');
    QRandomGenerator gen(1251);
    for (char& b : binary)
        b = char(gen.bounded(256));
    binary.replace("TTT", "ttt");
    binary.replace("NNN", "nnn");
    binary.replace("NUM", "num");
    binary.replace("CCC", "ccc");
    QTest::newRow("binary") << binary;
}

// Each bad input leaves the game as it was, and the next good message still works.
void NetGameTest::badInput()
{
    QFETCH(QByteArray, bytes);
    RawPeerGame game;
    QVERIFY(game.Start("CCC4"));
    auto& [port, raw, client] = game;
    client.HideNumber(u"5678"_qs);
    const FakeControls before = client.w.controls();
    const QString frameCaption = client.w.FrameCaptions[NetFrame::GameNew];

    raw.Send(bytes);
    raw.Send("NUM4321");
    QTRY_COMPARE(client.g.NumAdver, u"4321"_qs);
    QCOMPARE(client.g.LenOfNum, qint16(4));
    QVERIFY(client.session.NetworkGameUnderWay());
    QCOMPARE(client.g.MovesAdver, qint16(0));
    QCOMPARE(client.w.controls(), before);
    QCOMPARE(client.w.FrameCaptions[NetFrame::GameNew], frameCaption);
    QCOMPARE(client.sock.State(), int(Winsock::sckConnected));
}

QTEST_GUILESS_MAIN(NetGameTest)
#include "net_game_test.moc"
