// SPDX-License-Identifier: GPL-3.0-or-later
// The network module as the program meets it: this test sits beside the module, links no
// network library, and loads the module only when network play first needs it.
#include "net/net_module.h"
#include "net/network_presence.h"
#include "net/winsock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The kernel lists the path of each mapped file in /proc/self/maps, so a part of a library's file
// name is enough to tell that it is loaded into this process.
bool Mapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Binding to port 0 lets the kernel pick a free loopback port, and getsockname() reads it back.
// The descriptor is closed before returning so that the caller can bind the port itself. Gives 0
// if either call fails.
qint32 FreeTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    qint32 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Run as a copy in a folder of its own: what the socket does there, one line each.
int Child()
{
    Winsock sock;
    // missingOrStaleModuleIsRefused() reads these lines by position: readiness, reason, connect
    // result, state number, listen result. Keep both sides in step.
    QStringList out{sock.Ready() ? QStringLiteral("ready") : QStringLiteral("unavailable"), Winsock::UnavailableText()};
    QSignalSpy failed(&sock, &Winsock::ConnectFailed);
    sock.Connect(QStringLiteral("127.0.0.1"), 1);
    // wait() counts only signals that come after it starts, so the failure has to arrive through
    // the event loop, not from inside Connect(). The state is read after that wait.
    out << (failed.wait(2000) ? QStringLiteral("connect failed") : QStringLiteral("no answer"))
        << QString::number(sock.State());
    sock.SetLocalPort(FreeTcpPort());
    out << (sock.Listen() ? QStringLiteral("listening") : QStringLiteral("not listening"));
    QFile stdOut;
    stdOut.open(stdout, QIODevice::WriteOnly);
    stdOut.write(out.join(u'\n').toUtf8() + '\n');
    return 0;
}

}   // namespace

class ModuleLoadTest : public QObject {
    Q_OBJECT
private slots:
    // Needs a process in which nothing has loaded the module yet, so it stays first. The refusal
    // cases run in a child process and leave this one's mappings alone.
    void loadsAtFirstUseAndConnects();
    void missingOrStaleModuleIsRefused_data();
    void missingOrStaleModuleIsRefused();
};

void ModuleLoadTest::loadsAtFirstUseAndConnects()
{
    Winsock server, client;
    // What needs no network answers without the module.
    QCOMPARE(server.State(), int(Winsock::sckClosed));
    QCOMPARE(server.GetData(), QString());
    QCOMPARE(server.BytesAvailable(), 0);
    server.SendData(QStringLiteral("X"));
    server.Close();
    // The answer does not matter here, only that asking for it loads neither library.
    NetworkPresent();
    // Loaded or not, as the process's mappings show it.
    QVERIFY(!Mapped("libQt6Network"));
    QVERIFY(!Mapped("tsifrolov-net"));

    QSignalSpy requests(&server, &Winsock::ConnectionRequest);
    // Accepting on the listening socket itself turns that same object from sckListening to
    // sckConnected, which is what the wait below looks for.
    connect(&server, &Winsock::ConnectionRequest, &server, [&](qint32 id) { server.Accept(id); });
    server.SetLocalPort(FreeTcpPort());
    QVERIFY(server.Listen());
    QVERIFY(Mapped("libQt6Network"));
    QVERIFY(Mapped("tsifrolov-net"));
    QCOMPARE(server.State(), int(Winsock::sckListening));

    client.Connect(QStringLiteral("127.0.0.1"), server.LocalPort());
    QTRY_COMPARE(client.State(), int(Winsock::sckConnected));
    QTRY_COMPARE(server.State(), int(Winsock::sckConnected));
    QCOMPARE(requests.size(), 1);
    client.SendData(QStringLiteral("TTTПривет"));
    QTRY_VERIFY(server.BytesAvailable() > 0);
    QCOMPARE(server.GetData(), QStringLiteral("TTTПривет"));

    QSignalSpy closed(&server, &Winsock::Closed);
    client.Close();
    QVERIFY(closed.wait(5000));
}

void ModuleLoadTest::missingOrStaleModuleIsRefused_data()
{
    QTest::addColumn<QString>("module");   // put beside the copy, or none
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QString() << QStringLiteral("файла нет рядом с программой");
    QTest::newRow("stale") << QStringLiteral(TSIF_STALE_MODULE) << QStringLiteral("другой версии");
}

// Copies this executable into an empty folder, so that the only module beside it is the one the
// row puts there, then checks what Child() prints.
void ModuleLoadTest::missingOrStaleModuleIsRefused()
{
    QFETCH(QString, module);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("module_load_copy"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    // Copied under the name the program looks for, whatever the source file is called. The stale
    // module is thus found, and refused because its entry returns null.
    if (!module.isEmpty())
        QVERIFY(QFile::copy(module, dir.filePath(NetModule::FileName())));

    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(copy, {QStringLiteral("child")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    // value() gives an empty string for an absent line, so output cut short fails the comparison
    // instead of reading out of range.
    QCOMPARE(lines.value(0), QStringLiteral("unavailable"));
    QVERIFY2(lines.value(1).contains(NetModule::FileName()) && lines.value(1).contains(reason),
             qPrintable(lines.value(1)));
    QCOMPARE(lines.value(2), QStringLiteral("connect failed"));
    QCOMPARE(lines.value(3).toInt(), int(Winsock::sckError));
    QCOMPARE(lines.value(4), QStringLiteral("not listening"));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Branches off before QTest starts, so standard output holds only Child()'s lines. The
    // application object already exists, as the waiting there needs an event loop.
    if (argc > 1 && qstrcmp(argv[1], "child") == 0)
        return Child();
    ModuleLoadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "module_load_test.moc"
