// SPDX-License-Identifier: GPL-3.0-or-later
// Announcements on the local network: the datagram, the bounded table, and the UDP mechanism
// over loopback (each test its own port and tag, so parallel runs never see each other).

#include "net/discovery_table.h"
#include "net/network_presence.h"
#include "net/udp_discovery.h"

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QUuid>

namespace {

const QByteArray kTag = QByteArrayLiteral("TSIFROLOV/1");
const QHostAddress kV4(QStringLiteral("192.0.2.7"));

QByteArray Datagram(const QByteArray& body, const QByteArray& tag = kTag)
{
    return tag + '\n' + body;
}

// A server's id is its port's unless told: another port, another server.
QByteArray Good(int port = 183, const QByteArray& host = "desk", const QByteArray& family = "IPv4", QByteArray id = {})
{
    if (id.isEmpty())
        id = QByteArray::number(port, 16);
    return Datagram("host=" + host + "\nfamily=" + family + "\nport=" + QByteArray::number(port)
                    + "\ndigits=4\nversion=1.4.11\nid=" + id + "\n");
}

quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

UdpDiscoveryConfig TestConfig()
{
    auto c = UdpDiscoveryConfig::Loopback(FreeUdpPort(), "TSIFROLOV-TEST/" + QUuid::createUuid().toByteArray());
    c.lifetimeMs = 800;
    c.intervalMs = 200;
    return c;
}

}   // namespace

class DiscoveryTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void refused_data();
    void refused();
    void hostMadePlain();
    void labels_data();
    void labels();
    void tableRefreshByeExpiry();
    void tableFlood();
    void eachServerOnce();

    void loopbackSeenAndGone();
    void silentServerExpires();
    void floodOverLoopback();
    void networkPresenceAsQtSeesIt();
};

void DiscoveryTest::roundTrip()
{
    const ServerAnnouncement a{u"Комп-1"_qs, 18300, 8, u"1.4.11"_qs, "5f0c9a1e27b4d803"};
    for (auto family : {QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol})
        for (bool bye : {false, true}) {
            const auto p = AnnouncementCodec::Decode(kTag, AnnouncementCodec::Encode(kTag, a, family, bye));
            QVERIFY(p);
            QCOMPARE(p->announcement.host, a.host);
            QCOMPARE(p->announcement.port, a.port);
            QCOMPARE(p->announcement.digits, 8);
            QCOMPARE(p->announcement.version, a.version);
            QCOMPARE(p->announcement.id, a.id);
            QCOMPARE(p->family, family);
            QCOMPARE(p->bye, bye);
        }
    // A later version may add keys; they are passed over.
    QVERIFY(AnnouncementCodec::Decode(kTag, Good() + "colour=red\n"));
}

void DiscoveryTest::refused_data()
{
    QTest::addColumn<QByteArray>("datagram");
    const QByteArray rest = "\ndigits=4\nversion=1.4.11\nid=1\n";
    QTest::newRow("other tag") << Datagram("host=a\nfamily=IPv4\nport=1" + rest, "TSIFROLOV/2");
    QTest::newRow("no tag") << QByteArray("host=a\nfamily=IPv4\nport=1" + rest);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("port 0") << Good(0);
    QTest::newRow("port 65536") << Good(65536);
    QTest::newRow("port sign") << Datagram("host=a\nfamily=IPv4\nport=+18" + rest);
    QTest::newRow("port long") << Datagram("host=a\nfamily=IPv4\nport=000183" + rest);
    QTest::newRow("digits 0") << Datagram("host=a\nfamily=IPv4\nport=1\ndigits=0\nversion=1\nid=1\n");
    QTest::newRow("digits 9") << Datagram("host=a\nfamily=IPv4\nport=1\ndigits=9\nversion=1\nid=1\n");
    QTest::newRow("digits 44") << Datagram("host=a\nfamily=IPv4\nport=1\ndigits=44\nversion=1\nid=1\n");
    QTest::newRow("family") << Good(183, "a", "IPX");
    QTest::newRow("key twice") << Datagram("host=a\nhost=b\nfamily=IPv4\nport=1" + rest);
    QTest::newRow("no host") << Datagram("family=IPv4\nport=1" + rest);
    QTest::newRow("empty host") << Good(183, "");
    QTest::newRow("host 64") << Good(183, QByteArray(64, 'h'));
    QTest::newRow("host not UTF-8") << Good(183, "\xff\xfe");
    QTest::newRow("version letters") << Datagram("host=a\nfamily=IPv4\nport=1\ndigits=4\nversion=1.4;rm\nid=1\n");
    QTest::newRow("no id") << Datagram("host=a\nfamily=IPv4\nport=1\ndigits=4\nversion=1\n");
    QTest::newRow("id not hex") << Good(183, "a", "IPv4", "5F0C");
    QTest::newRow("id 17") << Good(183, "a", "IPv4", QByteArray(17, 'a'));
    QTest::newRow("line without =") << Good() + "junk\n";
    QTest::newRow("too big") << Good() + "x=" + QByteArray(500, 'x') + '\n';
    QTest::newRow("too many lines") << Good() + QByteArray(12, '\n');
}

void DiscoveryTest::refused()
{
    QFETCH(QByteArray, datagram);
    QVERIFY(!AnnouncementCodec::Decode(kTag, datagram));
    DiscoveryTable t;
    QVERIFY(!t.Offer(kTag, datagram, kV4, 0));
    QCOMPARE(t.Size(), 0);
}

void DiscoveryTest::hostMadePlain()
{
    // Control and direction characters would garble the list; 63 characters fill it.
    QCOMPARE(AnnouncementCodec::CleanHost(u"a\tb\u202Ec\u0007"_qs), u"a?b?c?"_qs);
    QCOMPARE(AnnouncementCodec::CleanHost(QString(100, u'ж')).size(), AnnouncementCodec::MaxHostLength);
    const auto p = AnnouncementCodec::Decode(kTag, Good(183, "<b>x</b>\x1b[2J"));
    QVERIFY(p);
    QCOMPARE(p->announcement.host, u"<b>x</b>?[2J"_qs);
}

void DiscoveryTest::labels_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << u"desk"_qs << 1 << u"\u2068desk\u2069 (192.0.2.7) — 1 цифра"_qs;
    QTest::newRow("2") << u"desk"_qs << 2 << u"\u2068desk\u2069 (192.0.2.7) — 2 цифры"_qs;
    QTest::newRow("4") << u"desk"_qs << 4 << u"\u2068desk\u2069 (192.0.2.7) — 4 цифры"_qs;
    QTest::newRow("5") << u"desk"_qs << 5 << u"\u2068desk\u2069 (192.0.2.7) — 5 цифр"_qs;
    QTest::newRow("8") << u"desk"_qs << 8 << u"\u2068desk\u2069 (192.0.2.7) — 8 цифр"_qs;
    QTest::newRow("right to left") << u"שולחן"_qs << 4 << u"\u2068שולחן\u2069 (192.0.2.7) — 4 цифры"_qs;
}

// The count in words; a right-to-left host name reorders only itself (isolated), so the
// address and the count read as always.
void DiscoveryTest::labels()
{
    QFETCH(QString, host);
    QFETCH(int, digits);
    QFETCH(QString, label);
    FoundServer s{host, u"192.0.2.7"_qs, 183, digits, {}};
    QCOMPARE(s.Label(), label);
    // The entry's direction is that of the first strong letter outside the isolate: the
    // line stays left to right, as the list lays it out.
    QVERIFY(!s.Label().isRightToLeft());
}

void DiscoveryTest::tableRefreshByeExpiry()
{
    DiscoveryTable t(4000);
    QVERIFY(t.Offer(kTag, Good(), kV4, 0));
    QVERIFY(!t.Offer(kTag, Good(), kV4, 1000));     // the same server again: no change
    QVERIFY(t.Offer(kTag, Good(184), kV4, 1000));   // another port: another game
    QCOMPARE(t.Size(), 2);
    QCOMPARE(t.Servers().first().Label(), u"\u2068desk\u2069 (192.0.2.7) — 4 цифры"_qs);
    // The family named must be the one it came over.
    QVERIFY(!t.Offer(kTag, Good(185, "desk", "IPv6"), kV4, 1000));
    QVERIFY(!t.Offer(kTag, Good(184), kV4, 2000));
    QVERIFY(!t.Expire(4900));
    QVERIFY(t.Expire(5001));   // 183 last heard at 1000
    QCOMPARE(t.Size(), 1);
    QCOMPARE(t.Servers().first().port, quint16(184));
    QVERIFY(!t.Offer(kTag, Good(183) + "bye\n", kV4, 5001));   // of a server not listed
    QVERIFY(t.Offer(kTag, Good(184) + "bye\n", kV4, 5001));
    QCOMPARE(t.Size(), 0);
}

void DiscoveryTest::tableFlood()
{
    // Ten thousand made-up servers in five seconds, while a real one keeps announcing.
    DiscoveryTable t(4000);
    const QHostAddress real(QStringLiteral("192.0.2.1"));
    QVERIFY(t.Offer(kTag, Good(183, "real"), real, 0));
    for (int i = 0; i < 10000; ++i) {
        const qint64 now = i / 2;
        t.Offer(kTag, Good(1000 + i, "fake"), kV4, now);
        if (i % 1000 == 0)
            t.Offer(kTag, Good(183, "real"), real, now);
        // New entries come at 20 a second at most.
        if (i == 1999)
            QCOMPARE(t.Size(), DiscoveryTable::NewEntriesPerSecond);   // the real one among them
        QVERIFY(t.Size() <= DiscoveryTable::MaxEntries);
    }
    // The list is full, and none of them pushed out the real server, which outlived its own
    // lifetime by announcing.
    QCOMPARE(t.Size(), DiscoveryTable::MaxEntries);
    QCOMPARE(t.Servers().first().host, u"real"_qs);
    t.Expire(5400);   // the made-up ones were heard once, in the first two seconds
    QCOMPARE(t.Servers().size(), 1);
    QCOMPARE(t.Servers().first().host, u"real"_qs);
}

void DiscoveryTest::eachServerOnce()
{
    DiscoveryTable t;
    const QHostAddress otherNic(QStringLiteral("10.77.0.2"));
    // One server heard over IPv6 first, then over IPv4 on two interfaces: one line, by IPv4,
    // the first IPv4 address kept.
    QVERIFY(t.Offer(kTag, Good(183, "desk", "IPv6", "a1"), QHostAddress(QStringLiteral("fe80::1")), 0));
    QVERIFY(t.Offer(kTag, Good(183, "desk", "IPv4", "a1"), kV4, 0));
    QVERIFY(!t.Offer(kTag, Good(183, "desk", "IPv4", "a1"), otherNic, 0));
    QVERIFY(!t.Offer(kTag, Good(183, "desk", "IPv6", "a1"), QHostAddress(QStringLiteral("fe80::1")), 0));
    // Two computers of one name on the default port are two servers.
    QVERIFY(t.Offer(kTag, Good(183, "desk", "IPv4", "b2"), otherNic, 0));
    // IPv4 mapped into IPv6 is plain IPv4.
    QVERIFY(t.Offer(kTag, Good(183, "mapped", "IPv4", "c3"), QHostAddress(QStringLiteral("::ffff:192.0.2.9")), 0));
    auto s = t.Servers();
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[0].AddressText(), u"192.0.2.7"_qs);
    QCOMPARE(s[1].AddressText(), u"10.77.0.2"_qs);
    QCOMPARE(s[2].AddressText(), u"192.0.2.9"_qs);
    // A copy that listens anew where one ended without a word takes its place.
    QVERIFY(t.Offer(kTag, Good(183, "desk2", "IPv4", "d4"), otherNic, 0));
    s = t.Servers();
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[1].host, u"desk2"_qs);
    // Our own announcements are not listed.
    t.SetOwnId("e5");
    QVERIFY(!t.Offer(kTag, Good(18300, "me", "IPv4", "e5"), kV4, 0));
    QCOMPARE(t.Size(), 3);
}

void DiscoveryTest::loopbackSeenAndGone()
{
    const UdpDiscoveryConfig cfg = TestConfig();
    // Two copies watch on one computer: both hear it.
    UdpDiscovery server(cfg), client(cfg), second(cfg), stranger(TestConfig());
    client.StartWatching();
    second.StartWatching();
    stranger.StartWatching();
    QElapsedTimer t;
    t.start();
    server.StartAnnouncing({u"desk"_qs, 18300, 5, u"1.4.11"_qs, {}});
    QTRY_COMPARE_WITH_TIMEOUT(client.Servers().size(), 1, 2000);
    qInfo("seen after %lld ms", t.elapsed());
    const FoundServer s = client.Servers().first();
    QCOMPARE(s.Label(), u"\u2068desk\u2069 (127.0.0.1) — 5 цифр"_qs);
    QCOMPARE(s.port, quint16(18300));
    QCOMPARE(s.version, u"1.4.11"_qs);
    QTRY_COMPARE(second.Servers().size(), 1);
    // A copy that watches while it announces does not list itself.
    server.StartWatching();
    QTest::qWait(400);
    QVERIFY(server.DatagramsRead() > 0);
    QVERIFY(server.Servers().isEmpty());
    // The stop is said at once, well before the lifetime is up.
    t.restart();
    server.StopAnnouncing();
    QTRY_COMPARE_WITH_TIMEOUT(client.Servers().size(), 0, 500);
    qInfo("gone after %lld ms", t.elapsed());
    QTRY_COMPARE(second.Servers().size(), 0);
    QVERIFY(stranger.Servers().isEmpty());   // another port and tag hear none of it
    QCOMPARE(stranger.DatagramsRead(), 0);
}

void DiscoveryTest::silentServerExpires()
{
    // A server that vanishes without its last word leaves after the lifetime.
    const UdpDiscoveryConfig cfg = TestConfig();
    UdpDiscovery client(cfg);
    QSignalSpy changed(&client, &Discovery::ServersChanged);
    client.StartWatching();
    QUdpSocket raw;
    const ServerAnnouncement a{u"gone"_qs, 183, 4, u"1.4.11"_qs, "9"};
    raw.writeDatagram(AnnouncementCodec::Encode(cfg.tag, a, QAbstractSocket::IPv4Protocol, false),
                      QHostAddress(cfg.destinations.first()), cfg.port);
    QTRY_COMPARE(client.Servers().size(), 1);
    QElapsedTimer t;
    t.start();
    QTRY_COMPARE_WITH_TIMEOUT(client.Servers().size(), 0, 3000);
    QVERIFY(t.elapsed() >= cfg.lifetimeMs / 2);
    QTRY_COMPARE(changed.count(), 2);
    // Watching stops: the list is empty and nothing more is read.
    client.StopWatching();
    raw.writeDatagram(AnnouncementCodec::Encode(cfg.tag, a, QAbstractSocket::IPv4Protocol, false),
                      QHostAddress(cfg.destinations.first()), cfg.port);
    QTest::qWait(200);
    QVERIFY(client.Servers().isEmpty());
}

void DiscoveryTest::floodOverLoopback()
{
    UdpDiscoveryConfig cfg = TestConfig();
    cfg.lifetimeMs = 4000;
    UdpDiscovery server(cfg), client(cfg);
    client.StartWatching();
    server.StartAnnouncing({u"real"_qs, 183, 4, u"1.4.11"_qs, {}});
    QTRY_COMPARE(client.Servers().size(), 1);

    // The event loop's longest pause while the flood comes, seen by a 5 ms timer.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 worstGap = 0;
    int changes = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] { worstGap = qMax(worstGap, sinceTick.restart()); });
    connect(&client, &Discovery::ServersChanged, this, [&] { ++changes; });
    tick.start(5);

    QUdpSocket flooder;
    const ServerAnnouncement fake{QString(63, u'ж'), 1, 8, u"1.4.11"_qs, {}};
    qint64 sent = 0;
    QElapsedTimer t;
    t.start();
    for (int round = 0; t.elapsed() < 1500; ++round) {
        for (int i = 0; i < 200; ++i) {
            ServerAnnouncement a = fake;
            a.port = quint16(1 + (round * 200 + i) % 65000);
            a.id = QByteArray::number(round * 200 + i, 16);
            if (flooder.writeDatagram(AnnouncementCodec::Encode(cfg.tag, a, QAbstractSocket::IPv4Protocol, false),
                                      QHostAddress(cfg.destinations.first()), cfg.port)
                > 0)
                ++sent;
            if (i % 50 == 0)
                flooder.writeDatagram(QByteArray(4000, 'x'), QHostAddress(cfg.destinations.first()), cfg.port);
        }
        QCoreApplication::processEvents();
    }
    QTest::qWait(300);
    qInfo("flood: %lld sent, %lld read, %d list updates, %lld ms worst pause, %lld entries", sent,
          client.DatagramsRead(), changes, worstGap, qint64(client.Servers().size()));
    QVERIFY(client.Servers().size() <= DiscoveryTable::MaxEntries);
    QCOMPARE(client.Servers().first().host, u"real"_qs);
    QVERIFY2(changes <= 25, qPrintable(QString::number(changes)));   // at most ten a second
    QVERIFY2(worstGap < 1000, qPrintable(QString::number(worstGap)));
}

// The menu's check reads the C library's list; it must agree with what Qt Network reports.
void DiscoveryTest::networkPresenceAsQtSeesIt()
{
    bool qt = false;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto f = nic.flags();
        qt = qt
             || (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning)
                 && !f.testFlag(QNetworkInterface::IsLoopBack));
    }
    QCOMPARE(NetworkPresent(), qt);
}

QTEST_MAIN(DiscoveryTest)
#include "discovery_test.moc"
