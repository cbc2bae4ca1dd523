// SPDX-License-Identifier: GPL-3.0-or-later
// The default button's state change as a screen reader gets it on the accessibility bus:
// a private bus of the test's own, joined under the name of Qt's bridge connection, and a
// second connection that listens as a reader's library does.
#include "tests/ui/accessibility_on.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct StateChange {
    QString sender;
    QString path;
    QString interface;
    QString member;
    QString signature;
    QString state;
    int detail1;
    int detail2;
    QString dataService;   // the (so) reference in the variant
    QString dataPath;
    QString appPath;   // the trailing (so) reference
};

QPair<QString, QString> Reference(const QDBusArgument& a)
{
    QString service;
    QDBusObjectPath path;
    a.beginStructure();
    a >> service >> path;
    a.endStructure();
    return {service, path.path()};
}

}   // namespace

// Takes every StateChanged signal of the bus.
class Reader : public QObject {
    Q_OBJECT
public:
    QList<StateChange> heard;
public slots:
    void Take(const QDBusMessage& m)
    {
        StateChange c{m.service(), m.path(), m.interface(), m.member(), m.signature(), {}, -1, -1, {}, {}, {}};
        const QList<QVariant> args = m.arguments();
        if (args.size() == 5) {
            c.state = args[0].toString();
            c.detail1 = args[1].toInt();
            c.detail2 = args[2].toInt();
            const QVariant data = args[3].value<QDBusVariant>().variant();
            if (data.canConvert<QDBusArgument>())
                std::tie(c.dataService, c.dataPath) = Reference(data.value<QDBusArgument>());
            std::tie(std::ignore, c.appPath) = Reference(args[4].value<QDBusArgument>());
        }
        heard << c;
    }
};

class DefaultButtonEventTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void changeReachesTheBus();

private:
    // Every signal sent before this returns has reached the reader: the bus answers the
    // reader's call only after what it took before.
    void Settle() { reader.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")); }

    QProcess daemon;
    QDBusConnection bridge{QString()};
    QDBusConnection reader{QString()};
    Reader heard;
};

void DefaultButtonEventTest::initTestCase()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty())
        QSKIP("dbus-daemon is not installed (package dbus-daemon): no bus to listen on");
    daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(daemon.waitForStarted());
    QString address;
    while (address.isEmpty() && daemon.waitForReadyRead(5000))
        address = QString::fromLocal8Bit(daemon.readLine()).trimmed();
    QVERIFY(!address.isEmpty());
    // The name under which Qt's bridge keeps its connection to the accessibility bus.
    bridge = QDBusConnection::connectToBus(address, QStringLiteral("a11y"));
    reader = QDBusConnection::connectToBus(address, QStringLiteral("reader"));
    QVERIFY(bridge.isConnected() && reader.isConnected());
    QVERIFY(reader.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                           QStringLiteral("StateChanged"), &heard, SLOT(Take(QDBusMessage))));
    Settle();
}

void DefaultButtonEventTest::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
    QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
    if (daemon.state() != QProcess::NotRunning) {
        daemon.terminate();
        daemon.waitForFinished();
    }
}

void DefaultButtonEventTest::changeReachesTheBus()
{
    QTemporaryDir dir;
    FormMain form(AppIdentity{dir.path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11});
    form.SetMessageBoxHandler(
        [](const MsgRequest& r) { return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes; });
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A game begun and given up while no reader listens.
    QTest::keyClick(&form, Qt::Key_F2);   // the frames built, «Начать игру» the default
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_F2);
    Settle();
    QVERIFY2(heard.heard.isEmpty(), "told while no reader listens");

    QVERIFY(SwitchAccessibilityOn());
    auto* begin = form.findChild<QPushButton*>(QStringLiteral("CommandGameNew"));
    auto* enter = form.findChild<QPushButton*>(QStringLiteral("CommandSet"));
    QVERIFY(begin && enter);
    auto pathOf = [](QWidget* w) {
        return QStringLiteral("/org/a11y/atspi/accessible/%1")
            .arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w)));
    };
    const QString service = bridge.baseService();
    auto expect = [&](QWidget* lost, QWidget* gained) {
        Settle();
        QTRY_COMPARE(heard.heard.size(), 2);
        const QList<QPair<QWidget*, int>> wanted{{lost, 0}, {gained, 1}};
        for (int i = 0; i < 2; ++i) {
            const StateChange& c = heard.heard[i];
            const QString path = pathOf(wanted[i].first);
            QCOMPARE(c.sender, service);
            QCOMPARE(c.path, path);
            QCOMPARE(c.interface, QStringLiteral("org.a11y.atspi.Event.Object"));
            QCOMPARE(c.member, QStringLiteral("StateChanged"));
            QCOMPARE(c.signature, QStringLiteral("siiv(so)"));
            QCOMPARE(c.state, QStringLiteral("is-default"));
            QCOMPARE(c.detail1, wanted[i].second);
            QCOMPARE(c.detail2, 0);
            QCOMPARE(c.dataService, service);
            QCOMPARE(c.dataPath, path);
            QCOMPARE(c.appPath, QStringLiteral("/org/a11y/atspi/accessible/root"));
        }
        heard.heard.clear();
    };

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    expect(begin, enter);
    QTest::keyClick(&form, Qt::Key_F2);   // the game given up: back to the number to hide
    expect(enter, begin);
}

QTEST_MAIN(DefaultButtonEventTest)
#include "default_button_event_test.moc"
