// SPDX-License-Identifier: GPL-3.0-or-later
// Routers that answer badly, played by a fake IGD on loopback: whatever it says, the answer
// is a plain outcome, nothing that is not ours is deleted in our name, the GUI thread never
// waits for the router, and the end of hosting waits a moment at most.

#include "net/router_answer.h"
#include "net/router_port.h"
#include "tests/net/stall_probe.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Checks address classification row by row, then runs RouterPort against FakeIgd, a small HTTP
// server in the same process. Each router run points the port's template at the fake's URL, opens
// the port, and compares the outcome with the row and the SOAP actions the fake logged. The fake
// lives on the test's own thread, so it can accept, read and answer only while that thread turns
// the event loop; the waits in the tests are what let the exchange go on.
constexpr quint16 kPort = 5183;

// Each mode but Ours spoils one step: Garbage the description, NoAddress and Huge the outside
// address, Refusing the adding of the mapping, OtherComputer the entry read back. Silent answers
// no request at all.
enum class Igd { Ours, Garbage, NoAddress, Huge, OtherComputer, Refusing, Silent };

// Answers HTTP requests for the description and the SOAP actions of WANIPConnection, as told.
class FakeIgd : public QObject {
public:
    explicit FakeIgd(Igd mode) : kind(mode)
    {
        // Made before anything is measured: the fake's own copying is not the game's.
        if (kind == Igd::Huge)
            huge = Envelope("GetExternalIPAddress", QByteArray(40 << 20, 'x'));
        // Port 0 lets the system pick a free port. Url() reads it back, so listening has to start
        // before the URL is handed out.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Take(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/rootDesc.xml").arg(server.serverPort()); }
    QStringList actions;   // the SOAP actions asked, in order

private:
    // TCP may cut a request anywhere, so bytes gather per socket, and nothing is answered until
    // the headers and the whole body are in.
    void Take(QTcpSocket* s)
    {
        // A reference into the hash itself: it dies with pending.remove(s) below, which is why the
        // complete request is copied first.
        QByteArray& in = pending[s];
        in += s->readAll();
        const qsizetype head = in.indexOf("\r\n\r\n");
        if (head < 0)
            return;
        // Stays 0 when the headers name no length, as in a plain GET. Lowering the case keeps
        // every offset, so cl also fits the original bytes. With "Content-Length: 42" at offset 0,
        // the line ends at 18, and mid(15, 3) gives " 42", trimmed to 42. A match past head lies
        // in the body and does not count.
        qsizetype length = 0;
        const qsizetype cl = in.toLower().indexOf("content-length:");
        if (cl >= 0 && cl < head)
            length = in.mid(cl + 15, in.indexOf("\r\n", cl) - cl - 15).trimmed().toLongLong();
        // The 4 is the blank line that ends the headers: with head at 100 and a length of 42, the
        // request is complete at 146 bytes.
        if (in.size() < head + 4 + length)
            return;
        const QByteArray request = in;
        pending.remove(s);
        if (kind == Igd::Silent)
            return;   // holds the connection open and says nothing
        if (request.startsWith("GET")) {
            // Unclosed tags and control bytes, sent with a proper 200 header, so that only the XML
            // is at fault.
            Reply(s, kind == Igd::Garbage ? QByteArray("<root><device><<<\x01\x02") : Description());
            return;
        }
        // The path must stay the controlURL given in Description(); change the two together.
        if (!request.startsWith("POST /ctl/IPConn ")) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        // The action name stands between the first # and the quote after it:
        // WANIPConnection:1#AddPortMapping" gives AddPortMapping.
        const qsizetype hash = request.indexOf('#');
        const QByteArray action = request.mid(hash + 1, request.indexOf('"', hash) - hash - 1);
        // Logged before the answer is chosen, so a refused action is in the list as well.
        actions << QString::fromLatin1(action);
        if (action == "GetExternalIPAddress") {
            if (kind == Igd::Huge) {
                Reply(s, huge);
                return;
            }
            // The x after \x01 is no hex digit, so the escape ends there: the address is followed
            // by one control byte and a letter. The row expects that byte shown as a question
            // mark.
            const QByteArray address = kind == Igd::NoAddress ? QByteArray("84.17.0.1\x01x") : QByteArray("84.17.0.1");
            Reply(s, Envelope(action, "<NewExternalIPAddress>" + address + "</NewExternalIPAddress>"));
        } else if (action == "AddPortMapping" && kind == Igd::Refusing) {
            Fault(s, 606);
        } else if (action == "GetSpecificPortMappingEntry") {
            const QByteArray client = kind == Igd::OtherComputer ? "192.168.1.99" : "127.0.0.1";
            Reply(s, Envelope(action, "<NewInternalPort>5183</NewInternalPort><NewInternalClient>" + client
                                          + "</NewInternalClient><NewEnabled>1</NewEnabled>"
                                            "<NewPortMappingDescription>x</NewPortMappingDescription>"
                                            "<NewLeaseDuration>600</NewLeaseDuration>"));
        } else {
            // An empty success, which is what AddPortMapping and DeletePortMapping get here.
            Reply(s, Envelope(action, {}));
        }
    }
    static QByteArray Description()
    {
        // The service sits three devices deep. Its controlURL is a bare path, so the host and port
        // have to come from the address the description was fetched from.
        return "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>"
               "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType><deviceList><device>"
               "<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><deviceList><device>"
               "<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType><serviceList><service>"
               "<serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>"
               "<controlURL>/ctl/IPConn</controlURL><eventSubURL>/evt/IPConn</eventSubURL>"
               "<SCPDURL>/WANIPCn.xml</SCPDURL></service></serviceList></device></deviceList></device>"
               "</deviceList></device></root>";
    }
    // The body goes in unescaped, so callers pass finished XML or, for the huge answer, plain
    // filler.
    static QByteArray Envelope(const QByteArray& action, const QByteArray& body)
    {
        return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
               "<u:"
               + action + "Response xmlns:u=\"urn:schemas-upnp-org:service:WANIPConnection:1\">" + body
               + "</u:" + action + "Response></s:Body></s:Envelope>";
    }
    static void Fault(QTcpSocket* s, int code)
    {
        // The description carries a terminal colour sequence and a bell, while the reason the test
        // expects has neither.
        const QByteArray body =
            "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
            "<s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring>"
            "<detail><UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>"
            + QByteArray::number(code)
            + "</errorCode><errorDescription>\x1b[31mno\x07"
              "</errorDescription></UPnPError></detail></s:Fault></s:Body></s:Envelope>";
        s->write("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    static void Reply(QTcpSocket* s, const QByteArray& body)
    {
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\nConnection: close\r\n\r\n");
        s->write(body);
        // Closes only after the queued bytes are written, so even the 40 MB answer is not cut off
        // here.
        s->disconnectFromHost();
    }

    Igd kind;
    QByteArray huge;
    QTcpServer server;
    // Requests still incomplete, by connection; an entry goes once its request is whole.
    QHash<QTcpSocket*, QByteArray> pending;
};

}   // namespace

class RouterAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void outsideAddressKinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        // The text serves as both row name and input. Kinds travel as int, so the enum needs no
        // registration with the meta-type system.
        const auto row = [](const char* t, OutsideAddressKind k) { QTest::newRow(t) << QByteArray(t) << int(k); };
        row("84.17.0.1", OutsideAddressKind::Public);
        row("10.1.2.3", OutsideAddressKind::Private);
        row("172.16.0.1", OutsideAddressKind::Private);
        row("172.31.255.255", OutsideAddressKind::Private);
        row("172.32.0.1", OutsideAddressKind::Public);
        row("192.168.0.1", OutsideAddressKind::Private);
        row("100.64.0.1", OutsideAddressKind::Shared);
        row("100.127.255.255", OutsideAddressKind::Shared);
        row("100.128.0.1", OutsideAddressKind::Public);
        row("0.0.0.0", OutsideAddressKind::Reserved);
        row("169.254.1.1", OutsideAddressKind::Reserved);
        row("224.0.0.1", OutsideAddressKind::Reserved);
        row("", OutsideAddressKind::Invalid);
        row("1.2.3", OutsideAddressKind::Invalid);
        row("1.2.3.4.5", OutsideAddressKind::Invalid);
        row("256.1.1.1", OutsideAddressKind::Invalid);
        // A leading zero is refused, since some parsers read such a number as octal.
        row("01.2.3.4", OutsideAddressKind::Invalid);
        row("1..3.4", OutsideAddressKind::Invalid);
        row(" 1.2.3.4", OutsideAddressKind::Invalid);
        row("1.2.3.4<b>", OutsideAddressKind::Invalid);
    }
    void outsideAddressKinds()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QCOMPARE(int(ClassifyOutsideAddress(text)), kind);
    }

    void badRouters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("actions");
        // The full order of an opening: learn the address, add the mapping, then read the entry
        // back to see whose it is.
        const QStringList askAndAdd = {"GetExternalIPAddress", "AddPortMapping", "GetSpecificPortMappingEntry"};
        // The only row that ends with a deletion, because only here was a mapping confirmed as
        // ours. The list is copied before appending, since the other row needs it as it is.
        QTest::newRow("ours") << int(Igd::Ours) << int(PortMapOutcome::Opened) << QString()
                              << (QStringList(askAndAdd) << "DeletePortMapping");
        // An empty reason means the reason is not compared. No actions are expected, as without a
        // usable description there is no control address to post to.
        QTest::newRow("garbage description")
            << int(Igd::Garbage) << int(PortMapOutcome::NoRouter) << QString() << QStringList();
        QTest::newRow("outside address with a control character")
            << int(Igd::NoAddress) << int(PortMapOutcome::BadAnswer) << QStringLiteral("внешний адрес «84.17.0.1?x»")
            << QStringList{"GetExternalIPAddress"};
        // The run must stop at the address: no mapping is asked for after an answer that was not
        // accepted.
        QTest::newRow("huge answer") << int(Igd::Huge) << int(PortMapOutcome::BadAnswer) << QString()
                                     << QStringList{"GetExternalIPAddress"};
        // Not ours: the router keeps it, we delete nothing, at the end of hosting either.
        QTest::newRow("entry names another computer")
            << int(Igd::OtherComputer) << int(PortMapOutcome::BadAnswer)
            << QStringLiteral("порт ведёт на другой компьютер (192.168.1.99)") << askAndAdd;
        // No entry is read back after a refusal, and nothing is deleted.
        QTest::newRow("refusing with control characters")
            << int(Igd::Refusing) << int(PortMapOutcome::Refused) << QStringLiteral("не разрешено")
            << QStringList{"GetExternalIPAddress", "AddPortMapping"};
    }
    void badRouters()
    {
        QFETCH(int, mode);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        QFETCH(QStringList, actions);
        FakeIgd igd{Igd(mode)};
        // Made after the fake, so building the huge answer is not counted as a stall.
        StallProbe stalls;
        auto port = std::make_unique<RouterPort>();
        // Has to be set before Open(), so that the attempt goes to the fake.
        port->Template().rootDescUrl = igd.Url();
        // Watches from before Open(), so no answer can slip by unseen.
        QSignalSpy answered(port.get(), &RouterPort::Answered);
        port->Open(kPort);
        QVERIFY(answered.wait(15000));
        const auto result = answered.first().first().value<PortMapResult>();
        QCOMPARE(int(result.outcome), outcome);
        if (!reason.isEmpty())
            QCOMPARE(result.reason, reason);
        if (result.outcome == PortMapOutcome::Opened)
            QCOMPARE(result.outsideAddress, QStringLiteral("84.17.0.1"));
        // Hosting ends; the fake answers from this thread, so the end is waited for here.
        port->Close();
        // Keeps the event loop turning until the fake has logged the deletion. The other outcomes
        // expect none, so there is nothing to wait for.
        if (result.outcome == PortMapOutcome::Opened)
            QTRY_COMPARE(igd.actions, actions);
        // Time for an unwanted action to show up: the list is compared again after the port is
        // gone, which catches a deletion of something not ours or a repeated one.
        QTest::qWait(300);
        port.reset();
        QTest::qWait(100);
        QCOMPARE(igd.actions, actions);
        QVERIFY2(stalls.worst < 200, qPrintable(QString::number(stalls.worst)));
    }

    // A router that takes the request and never answers keeps the worker, never the window;
    // the end of hosting waits for it a moment only.
    void silentRouter()
    {
        auto igd = std::make_unique<FakeIgd>(Igd::Silent);
        auto port = std::make_unique<RouterPort>();
        port->Template().rootDescUrl = igd->Url();
        port->Open(kPort);
        // Turns the loop long enough for the request to reach the fake, so the port is destroyed
        // in the middle of an exchange.
        QTest::qWait(300);
        QElapsedTimer ending;
        ending.start();
        // No Close() first: the time measured is that of the destructor alone, with the request
        // still unanswered.
        port.reset();
        QVERIFY2(ending.elapsed() < 3000, qPrintable(QString::number(ending.elapsed())));
        // The router hangs up at last: the worker it held goes too.
        igd.reset();
        QTest::qWait(500);
    }
};

QTEST_MAIN(RouterAnswersTest)
#include "router_answers_test.moc"
