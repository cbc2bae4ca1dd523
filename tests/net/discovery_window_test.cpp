// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a game on the local network, as the users meet it: the real window with a fake
// mechanism for the announce/watch life cycle and the list under the address box, then two
// real windows announcing to each other over loopback.

#include "net/udp_discovery.h"
#include "tests/net/fake_discovery.h"
#include "tests/net/playing_copy.h"
#include "ui/digit_line_edit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <QUuid>

namespace {

const QString kSetUp = u"Настройка игры по сети"_qs;

struct Copy : PlayingCopy {
    FakeDiscovery fake;
    Copy(bool server, qint32 port, const QString& length = u"4"_qs) : PlayingCopy(server, port, length)
    {
        form->SetDiscovery(&fake);
    }
    QLineEdit* Address() const { return Get<QLineEdit>("TextIPAdver"); }
    QCompleter* Completer() const { return Address()->completer(); }
    QAbstractItemView* Popup() const { return Completer()->popup(); }
    int Rows() const { return Completer()->model()->rowCount(); }
    void ClearAddress()
    {
        Address()->setFocus();
        Address()->selectAll();
        QTest::keyClick(Address(), Qt::Key_Backspace);
    }
    // Down opens the list, Down again takes its first line, Enter picks it.
    void PickFirst()
    {
        QTest::keyClick(Address(), Qt::Key_Down);
        QVERIFY(Popup()->isVisible());
        QTest::keyClick(Popup(), Qt::Key_Down);
        QTest::keyClick(Popup(), Qt::Key_Return);
        QVERIFY(!Popup()->isVisible());
    }
};

FoundServer Server(const QString& host, const QString& address, qint32 port, int digits)
{
    return {host, address, quint16(port), digits, u"1.4.11"_qs};
}

UdpDiscoveryConfig LoopbackConfig()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return UdpDiscoveryConfig::Loopback(probe.localPort(), "TSIFROLOV-TEST/" + QUuid::createUuid().toByteArray());
}

}   // namespace

class DiscoveryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void announcesWhileListening();
    void neverAnnouncesOtherwise();
    void watchesInClientSetUp();
    void pickFillsAddressAndPort();
    void twoWindowsFindEachOther();
    void serverThatQuitsLeavesTheList();
};

void DiscoveryWindowTest::announcesWhileListening()
{
    const qint32 port = FreeLoopbackPort();
    Copy server(true, port, u"6"_qs);
    server.SetUp();
    QVERIFY(!server.fake.announcing);
    server.PressConnection();
    QVERIFY(server.fake.announcing);
    QCOMPARE(server.fake.announced.size(), 1);
    const ServerAnnouncement a = server.fake.announced.first();
    QCOMPARE(a.port, quint16(port));
    QCOMPARE(a.digits, 6);
    QCOMPARE(a.version, u"1.4.11"_qs);
    QCOMPARE(a.host, QHostInfo::localHostName());

    // A conforming peer sees the same bytes as ever, and the announcing ends with it.
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, quint16(port));
    QTRY_COMPARE(raw.bytesAvailable(), qint64(4));
    QCOMPARE(raw.readAll(), QByteArray("CCC6"));
    QVERIFY(!server.fake.announcing);

    // Listening again announces again; giving it up for the client role stops it.
    server.SetUp();
    server.PressConnection();
    QVERIFY(server.fake.announcing);
    QCOMPARE(server.fake.announced.size(), 2);
    server.SetUp();
    server.Get<QRadioButton>("OptionServer_1")->click();
    server.PressConnection();
    QVERIFY(!server.fake.announcing);
    // So does the end of the program.
    server.SetUp();
    server.Get<QRadioButton>("OptionServer_0")->click();
    server.PressConnection();
    QVERIFY(server.fake.announcing);
    server.form.reset();
    QVERIFY(!server.fake.announcing);
}

void DiscoveryWindowTest::neverAnnouncesOtherwise()
{
    const qint32 port = FreeLoopbackPort();
    QTcpServer busy;
    QVERIFY(busy.listen(QHostAddress::Any, quint16(port)));
    Copy server(true, port);
    server.Connect();   // the port is taken: no listening
    QCOMPARE(server.boxes.size(), 1);
    Copy client(false, port);
    client.Connect();
    QTRY_VERIFY(busy.hasPendingConnections());
    Copy badLength(true, FreeLoopbackPort(), u"9"_qs);
    badLength.Connect();
    for (Copy* c : {&server, &client, &badLength})
        QVERIFY(c->fake.announced.isEmpty());
}

void DiscoveryWindowTest::watchesInClientSetUp()
{
    Copy client(false, FreeLoopbackPort());
    QVERIFY(!client.fake.watching);   // idle: nothing shown
    client.SetUp();
    QVERIFY(client.fake.watching);
    client.Get<QRadioButton>("OptionServer_0")->click();
    QVERIFY(!client.fake.watching);
    client.Get<QRadioButton>("OptionServer_1")->click();
    QVERIFY(client.fake.watching);
    client.Get<QAction>("MnuGameNewComp")->trigger();   // another frame: the set-up closes
    QVERIFY(!client.fake.watching);

    // The list follows the mechanism's; a server gone leaves it, the last one closes it.
    client.SetUp();
    client.fake.SetServers({Server(u"alpha"_qs, u"192.0.2.5"_qs, 183, 4), Server(u"beta"_qs, u"192.0.2.6"_qs, 183, 6)});
    QCOMPARE(client.Rows(), 2);
    QCOMPARE(client.Completer()->model()->index(1, 0).data().toString(), u"\u2068beta\u2069 (192.0.2.6) — 6 цифр"_qs);
    client.ClearAddress();
    QTest::keyClick(client.Address(), Qt::Key_Down);
    QVERIFY(client.Popup()->isVisible());
    QCOMPARE(client.Completer()->completionCount(), 2);
    client.fake.SetServers({Server(u"beta"_qs, u"192.0.2.6"_qs, 183, 6)});
    QCOMPARE(client.Rows(), 1);
    client.fake.SetServers({});
    QVERIFY(!client.Popup()->isVisible());
}

void DiscoveryWindowTest::pickFillsAddressAndPort()
{
    // LocalPortNum names one port, the server announced another: the pick connects there.
    QTcpServer typed, announced;
    QVERIFY(typed.listen(QHostAddress::LocalHost, 0));
    QVERIFY(announced.listen(QHostAddress::LocalHost, 0));
    Copy client(false, typed.serverPort());
    client.SetUp();
    client.fake.SetServers({Server(u"alpha"_qs, u"192.0.2.5"_qs, 18300, 4),
                            Server(u"beta"_qs, u"127.0.0.1"_qs, announced.serverPort(), 6)});
    client.ClearAddress();
    // Typing filters the list, by host as well as by address.
    QTest::keyClicks(client.Address(), u"bet"_qs);
    QTRY_VERIFY(client.Popup()->isVisible());
    QCOMPARE(client.Completer()->completionCount(), 1);
    QTest::keyClick(client.Popup(), Qt::Key_Down);
    QTest::keyClick(client.Popup(), Qt::Key_Return);
    QCOMPARE(client.Address()->text(), u"127.0.0.1"_qs);
    // Enter picked only: the set-up is still open and nothing connected.
    QCOMPARE(client.Status(), kSetUp);
    QVERIFY(client.Shown("FrameNetParam"));
    QTest::keyClick(client.Address(), Qt::Key_Return);   // now Enter is "Соединение..."
    QTRY_VERIFY(announced.hasPendingConnections());
    QVERIFY(!typed.hasPendingConnections());
    QVERIFY(!client.fake.watching);

    // An address typed by hand goes to LocalPortNum, even the one a server announced.
    client.SetUp();
    client.ClearAddress();
    QTest::keyClicks(client.Address(), u"127.0.0.1"_qs);
    client.Get<QPushButton>("CommandConnection")->click();
    QTRY_VERIFY(typed.hasPendingConnections());

    // Nothing of the announcement reached the settings file.
    client.form->close();
    SettingsFile file(client.id);
    SettingsRecord r;
    file.ReadSettings(r);
    QCOMPARE(r.LocalPortNum, qint32(typed.serverPort()));
    QCOMPARE(r.TextIPAdver, u"127.0.0.1"_qs);
}

void DiscoveryWindowTest::twoWindowsFindEachOther()
{
    const UdpDiscoveryConfig cfg = LoopbackConfig();
    const qint32 port = FreeLoopbackPort();
    WindowCopy serverCopy(true, port, u"1"_qs);
    Copy client(false, FreeLoopbackPort());   // its own LocalPortNum is wrong
    serverCopy.form->SetDiscovery(new UdpDiscovery(cfg, serverCopy.form.get()));
    client.form->SetDiscovery(new UdpDiscovery(cfg, client.form.get()));

    client.SetUp();
    QElapsedTimer t;
    t.start();
    serverCopy.Connect();
    QTRY_COMPARE_WITH_TIMEOUT(client.Rows(), 1, 2000);
    qInfo("the client listed the server %lld ms after it began to listen", t.elapsed());
    QCOMPARE(client.Completer()->model()->index(0, 0).data().toString(),
             QChar(0x2068) + QHostInfo::localHostName() + u"\u2069 (127.0.0.1) — 1 цифра"_qs);
    client.ClearAddress();
    client.PickFirst();
    QCOMPARE(client.Address()->text(), u"127.0.0.1"_qs);
    client.PressConnection();
    QTRY_VERIFY(client.Session().NetworkGameUnderWay());
    QTRY_VERIFY(serverCopy.Session().NetworkGameUnderWay());

    // A whole game of one digit: the server hides 3, the client 7.
    QTest::keyClicks(serverCopy.Get<DigitLineEdit>("TextGameNew"), u"3"_qs);
    serverCopy.Get<QPushButton>("CommandGameNew")->click();
    client.HideNumber(u"7"_qs);
    QTRY_COMPARE(serverCopy.Status(), u"Ваш ход"_qs);
    QTest::keyClicks(serverCopy.Get<DigitLineEdit>("TextSetNum"), u"7"_qs);
    QTest::keyClick(serverCopy.Get<DigitLineEdit>("TextSetNum"), Qt::Key_Return);
    QTRY_COMPARE(client.Status(), u"Ваш ход"_qs);
    client.Guess(u"5"_qs);
    QTRY_VERIFY(!serverCopy.Session().GameUnderWay());
    QCOMPARE(serverCopy.Status(), u"Вы выиграли!"_qs);
    QCOMPARE(client.Status(), u"Вы проиграли!"_qs);
}

void DiscoveryWindowTest::serverThatQuitsLeavesTheList()
{
    const UdpDiscoveryConfig cfg = LoopbackConfig();
    auto server = std::make_unique<WindowCopy>(true, FreeLoopbackPort());
    Copy client(false, FreeLoopbackPort());
    server->form->SetDiscovery(new UdpDiscovery(cfg, server->form.get()));
    client.form->SetDiscovery(new UdpDiscovery(cfg, client.form.get()));
    client.SetUp();
    server->Connect();
    QTRY_COMPARE_WITH_TIMEOUT(client.Rows(), 1, 2000);
    // It stops listening for the client role: gone from the list at once.
    server->SetUp();
    server->Get<QRadioButton>("OptionServer_1")->click();
    server->PressConnection();
    QTRY_COMPARE_WITH_TIMEOUT(client.Rows(), 0, 1000);
    // Listening again, then the program ends.
    server->SetUp();
    server->Get<QRadioButton>("OptionServer_0")->click();
    server->PressConnection();
    QTRY_COMPARE_WITH_TIMEOUT(client.Rows(), 1, 2000);
    server.reset();
    QTRY_COMPARE_WITH_TIMEOUT(client.Rows(), 0, 1000);

    // The client's program ends with the list open.
    WindowCopy another(true, FreeLoopbackPort());
    another.form->SetDiscovery(new UdpDiscovery(cfg, another.form.get()));
    another.Connect();
    QTRY_COMPARE_WITH_TIMEOUT(client.Rows(), 1, 2000);
    client.ClearAddress();
    QTest::keyClick(client.Address(), Qt::Key_Down);
    QVERIFY(client.Popup()->isVisible());
    client.form.reset();
}

QTEST_MAIN(DiscoveryWindowTest)
#include "discovery_window_test.moc"
