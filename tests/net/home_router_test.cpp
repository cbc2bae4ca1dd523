// SPDX-License-Identifier: GPL-3.0-or-later
// The real window hosting behind a real miniupnpd, in namespaces of the test's own: the port
// is forwarded while hosting and only then, a computer outside reaches the game through the
// router's outside address, and each kind of router is said plainly.

#include "net/net_play.h"
#include "app/end_signals.h"
#include "tests/net/home_router.h"
#include "tests/net/window_copy.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

constexpr quint16 kPort = 5183;
constexpr int kWithinMs = 2000;
HomeRouter* net = nullptr;

const QString kForwarded = QStringLiteral("192.168.77.2:5183");

struct Host : WindowCopy {
    explicit Host(quint16 port = kPort) : WindowCopy(true, port) {}
    void Press() { Connect(); }
    QString Outside() const { return Get<QLineEdit>("TextIPOutside")->text(); }
};

bool StatusWithin(const Host& host, const QString& part, int ms)
{
    return QTest::qWaitFor([&] { return host.Status().contains(part); }, ms);
}

}   // namespace

class HomeRouterTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(net->Start(HomeRouter::Mode::Upnp)); }

    // The whole way: forwarded within the time to the listening port, reached from outside
    // through the outside address, gone when the connection closes.
    void outsidePlayerReachesTheHost()
    {
        Host host;
        host.Press();
        QVERIFY2(net->ForwardedWithin(kPort, kForwarded, kWithinMs), net->Log().constData());
        QVERIFY(StatusWithin(host, QStringLiteral("84.17.0.1"), 1000));
        QVERIFY(host.Status().startsWith(QStringLiteral("Роутер открыл порт")));

        std::unique_ptr<QProcess> outside(net->ConnectFromOutside(QLatin1String(HomeRouter::OutsideAddress), kPort));
        QVERIFY(QTest::qWaitFor([&] { return outside->bytesAvailable() >= 4; }, 4000));
        QCOMPARE(outside->readAll(), QByteArray("CCC4"));
        QCOMPARE(host.Status(), QStringLiteral("Соединение установлено"));
        // The game's own status stays when the router's word comes late.
        QVERIFY(net->ForwardedWithin(kPort, kForwarded, 0));

        // The outside player leaves: the connection is closed, hosting is over.
        outside->write("\n");
        QVERIFY(outside->waitForFinished(5000));
        QVERIFY2(StatusWithin(host, QStringLiteral("Соединение отсутствует"), 3000), qPrintable(host.Status()));
        QVERIFY(net->ForwardedWithin(kPort, QString(), kWithinMs));
    }

    void mappingGoesWhenHostingEnds_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("new set-up as client") << 0;
        QTest::newRow("hosting again, then as client") << 1;
        QTest::newRow("game against the computer") << 2;
        QTest::newRow("exit") << 3;
        QTest::newRow("switched off") << 4;
    }
    void mappingGoesWhenHostingEnds()
    {
        QFETCH(int, way);
        auto host = std::make_unique<Host>();
        host->Press();
        QVERIFY(net->ForwardedWithin(kPort, kForwarded, kWithinMs));
        switch (way) {
        case 0:
            host->SetUp();
            host->Get<QRadioButton>("OptionServer_1")->click();
            host->Get<QLineEdit>("TextIPAdver")->setText(QStringLiteral("192.168.77.9"));
            host->PressConnection();
            break;
        case 1:
            host->form->findChild<QAction*>(QStringLiteral("MnuGameNewNet"))->trigger();
            host->Get<QPushButton>("CommandConnection")->click();
            // The same port again: asked anew, and still forwarded.
            QVERIFY(net->ForwardedWithin(kPort, kForwarded, kWithinMs));
            host->SetUp();
            host->Get<QRadioButton>("OptionServer_1")->click();
            host->PressConnection();
            break;
        case 2: host->Get<QAction>("MnuGameNewComp")->trigger(); break;
        case 3:
            host->Get<QAction>("MnuGameExit")->trigger();
            host->form.reset();
            break;
        case 4: host->Get<QAction>("MnuGameRouter")->trigger(); break;
        }
        QVERIFY(net->ForwardedWithin(kPort, QString(), kWithinMs));
        if (way == 4) {
            // Kept between runs, in the record file: the settings file keeps its lines.
            host->form.reset();
            host->form = std::make_unique<FormMain>(host->id);
            host->form->show();
            QVERIFY(!host->Get<QAction>("MnuGameRouter")->isChecked());
            host->Press();
            QTest::qWait(kWithinMs);
            QVERIFY(net->ForwardedWithin(kPort, QString(), 0));
            host->Get<QAction>("MnuGameRouter")->trigger();   // on while hosting: asked now
            QVERIFY(net->ForwardedWithin(kPort, kForwarded, kWithinMs));
        }
    }

    // SIGTERM to a copy wired as the program is: the mapping goes before it ends.
    void endSignalDeletesMapping()
    {
        QProcess copy;
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--host-until-signal")});
        QVERIFY(copy.waitForStarted());
        QVERIFY(net->ForwardedWithin(kPort, kForwarded, 5000));
        copy.terminate();
        QVERIFY(net->ForwardedWithin(kPort, QString(), kWithinMs));
        QVERIFY(copy.state() == QProcess::NotRunning || copy.waitForFinished(5000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
    }

    void clientAsksNothing()
    {
        QTcpServer lanServer;
        QVERIFY(lanServer.listen(QHostAddress::Any, kPort));
        WindowCopy client(false, kPort);
        client.SetUp();
        client.Get<QLineEdit>("TextIPAdver")->setText(QLatin1String(HomeRouter::LanAddress));
        client.PressConnection();
        QTest::qWait(kWithinMs);
        QVERIFY(net->ForwardedWithin(kPort, QString(), 0));
    }

    // Each kind of router as the host sees it.
    void routerAnswers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("forwarded");
        QTest::newRow("NAT-PMP only")
            << int(HomeRouter::Mode::NatPmpOnly)
            << QStringLiteral("Роутер открыл порт. Адрес для соперника из интернета: 84.17.0.1 (порт 5183)") << true;
        QTest::newRow("refusing") << int(HomeRouter::Mode::Refusing)
                                  << QStringLiteral("Роутер не открыл порт 5183: не разрешено") << false;
        QTest::newRow("shared outside address")
            << int(HomeRouter::Mode::SharedOutside)
            << QStringLiteral("У роутера нет своего адреса в интернете: пусть сервером будет соперник") << false;
        QTest::newRow("no router")
            << int(HomeRouter::Mode::None)
            << QStringLiteral("Ожидание соперника. Роутер не ответил: подключиться можно только из локальной сети")
            << false;
    }
    void routerAnswers()
    {
        QFETCH(int, mode);
        QFETCH(QString, status);
        QFETCH(bool, forwarded);
        QVERIFY(net->Start(HomeRouter::Mode(mode)));
        Host host;
        host.Press();
        QVERIFY2(StatusWithin(host, status, 4000), qPrintable(host.Status() + u'\n' + QString::fromUtf8(net->Log())));
        QVERIFY(net->ForwardedWithin(kPort, forwarded ? kForwarded : QString(), 0));
        // The set-up shows the outside address while the port is forwarded, and only then.
        host.SetUp();
        QCOMPARE(host.Outside().contains(QLatin1String(HomeRouter::OutsideAddress)), forwarded);
        if (forwarded)
            QCOMPARE(host.Get<QLabel>("Label6")->text(), QStringLiteral("IP в интернете, порт 5183"));
        QCOMPARE(host.Get<QLineEdit>("TextIPOutside")->isVisible(), forwarded);
        // Hosting itself goes on: a player on the LAN still gets in.
        QTcpSocket lanPlayer;
        lanPlayer.connectToHost(QHostAddress::LocalHost, kPort);
        QVERIFY(QTest::qWaitFor([&] { return lanPlayer.bytesAvailable() >= 4; }, 3000));
        QCOMPARE(lanPlayer.readAll(), QByteArray("CCC4"));
    }

    // A NAT-PMP router whose answers do not fit the question: said plainly, and where it may
    // have made a mapping all the same, that mapping is deleted again.
    void badNatPmpAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unknown opcode") << QStringLiteral(
            "opcode-unknown") << QStringLiteral("Роутер ответил непонятно (неизвестный вид ответа): порт не открыт")
                                        << false;
        QTest::newRow("answer for UDP") << QStringLiteral(
            "opcode-udp") << QStringLiteral("Роутер ответил непонятно (ответ не на тот вопрос): порт не открыт")
                                        << true;
        QTest::newRow("epoch back")
            << QStringLiteral("epoch-back")
            << QStringLiteral("Роутер ответил непонятно (роутер перезапустился посреди ответа): порт не открыт")
            << true;
    }
    void badNatPmpAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(bool, deleted);
        QVERIFY(net->StartStandIn({QStringLiteral("--fake-natpmp"), kind}));
        Host host;
        host.Press();
        QVERIFY2(StatusWithin(host, status, 5000), qPrintable(host.Status()));
        QTest::qWait(200);
        QCOMPARE(net->Log().contains("delete"), deleted);
    }
};

namespace {
// The copy of endSignalDeletesMapping: the window and the end signals wired as main() does.
int HostUntilSignal(int argc, char** argv)
{
    QApplication app(argc, argv);
    EndSignals ending;
    Host host;
    QObject::connect(&ending, &EndSignals::EndRequested, host.form.get(), [&host] {
        host.form->SessionEnding(false);
        QCoreApplication::exit(0);
    });
    host.Press();
    return QApplication::exec();
}
}

// A NAT-PMP router on 192.168.77.1 that answers the public address request well and then
// does as told: an opcode nobody knows, the answer for UDP, or an epoch that went back.
int FakeNatPmp(const char* kind)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(5351);
    inet_pton(AF_INET, "192.168.77.1", &at.sin_addr);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        unsigned char in[16];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(fd, in, sizeof in, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 2)
            continue;
        unsigned char out[16] = {0, static_cast<unsigned char>(128 + in[1]), 0, 0};
        const quint32 epoch = in[1] == 0 ? 1000 : (std::strcmp(kind, "epoch-back") == 0 ? 3 : 1001);
        qToBigEndian(epoch, out + 4);
        size_t size = 12;
        if (in[1] == 0) {
            out[8] = 84, out[9] = 17, out[10] = 0, out[11] = 1;
            if (std::strcmp(kind, "opcode-unknown") == 0)
                out[1] = 0x85;
        } else if (n >= 12) {
            const quint32 lifetime = qFromBigEndian<quint32>(in + 8);
            if (lifetime == 0)
                std::printf("delete\n");
            std::fflush(stdout);
            std::memcpy(out + 8, in + 4, 4);   // the ports as asked
            std::memcpy(out + 12, in + 8, 4);
            size = 16;
            if (std::strcmp(kind, "opcode-udp") == 0)
                out[1] = 129;
        }
        sendto(fd, out, size, 0, reinterpret_cast<sockaddr*>(&from), len);
    }
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--host-until-signal") == 0)
        return HostUntilSignal(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--fake-natpmp") == 0)
        return FakeNatPmp(argv[2]);
    HomeRouter router;
    const QString why = router.Build();
    if (!why.isEmpty() || !router.EnterLan()) {
        std::printf("SKIP: no home network in namespaces: %s\n",
                    qPrintable(why.isEmpty() ? QStringLiteral("setns") : why));
        return 77;
    }
    net = &router;
    QApplication app(argc, argv);
    HomeRouterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "home_router_test.moc"
