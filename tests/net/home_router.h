// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A home network in three network namespaces of the test's own: the LAN with this
// computer (192.168.77.2), a router with NAT between it and the outside, running the real
// miniupnpd, and an outside computer. Nothing sent there reaches any other network: the
// namespaces are joined only to each other.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

class HomeRouter {
public:
    // Silent: no daemon, and the router drops SSDP and NAT-PMP without a word, as a router
    // that never answers does.
    enum class Mode { Upnp, NatPmpOnly, Refusing, SharedOutside, None, Silent };

    static constexpr const char* LanAddress = "192.168.77.2";
    static constexpr const char* OutsideAddress = "84.17.0.1";   // miniupnpd refuses TEST-NET ranges
    static constexpr const char* SharedAddress = "100.64.0.1";

    // Empty when the namespaces are there; otherwise why they cannot be.
    QString Build()
    {
        if (geteuid() != 0)
            return QStringLiteral("not root");
        for (const char* tool : {"ip", "nft", "miniupnpd"}) {
            if (Tool(tool).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
        }
        ReapAbandoned();
        const QString s = QString::number(getpid());
        lan = QStringLiteral("tsL") + s;
        router = QStringLiteral("tsR") + s;
        outside = QStringLiteral("tsO") + s;
        const QStringList steps = {
            "ip netns add " + lan,
            "ip netns add " + router,
            "ip netns add " + outside,
            "ip link add l0 netns " + lan + " type veth peer name r0 netns " + router,
            "ip link add o0 netns " + outside + " type veth peer name r1 netns " + router,
            "ip -n " + lan + " addr add 192.168.77.2/24 dev l0",
            "ip -n " + lan + " link set l0 up",
            "ip -n " + lan + " link set lo up",
            "ip -n " + router + " addr add 192.168.77.1/24 dev r0",
            "ip -n " + router + " link set r0 up",
            "ip -n " + router + " link set lo up",
            "ip -n " + router + " link set r1 up",
            "ip -n " + outside + " addr add 84.17.0.2/24 dev o0",
            "ip -n " + outside + " link set o0 up",
            "ip -n " + outside + " addr add 100.64.0.2/24 dev o0",
            "ip -n " + outside + " link set lo up",
            "ip -n " + lan + " route add default via 192.168.77.1",
            "ip netns exec " + router + " sysctl -qw net.ipv4.ip_forward=1",
        };
        for (const QString& step : steps) {
            if (Sh(step) != 0)
                return QStringLiteral("cannot make the namespaces (%1): %2").arg(step, QString::fromUtf8(output));
        }
        built = true;
        // The package's own nft_init.sh is broken: the table and the chains miniupnpd is told of.
        const QString table = QStringLiteral(
            "table inet filter {\n"
            "  chain miniupnpd {}\n  chain prerouting_miniupnpd {}\n  chain postrouting_miniupnpd {}\n"
            "  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }\n"
            "  chain prerouting { type nat hook prerouting priority -100; policy accept; jump prerouting_miniupnpd; }\n"
            "  chain postrouting { type nat hook postrouting priority 100; policy accept; jump postrouting_miniupnpd;"
            " oifname \"r1\" masquerade; }\n}\n");
        QFile nft(dir.filePath(QStringLiteral("table.nft")));
        if (!nft.open(QIODevice::WriteOnly) || nft.write(table.toUtf8()) < 0)
            return QStringLiteral("cannot write the nftables file");
        nft.close();
        if (InRouter(QStringLiteral("nft -f ") + nft.fileName()) != 0)
            return QStringLiteral("nftables refused the table: ") + QString::fromUtf8(output);
        QFile silent(dir.filePath(QStringLiteral("silent.nft")));
        if (!silent.open(QIODevice::WriteOnly)
            || silent.write("table inet silent {\n  chain input { type filter hook input priority 0; policy accept;"
                            " udp dport { 1900, 5351 } drop; }\n}\n")
                   < 0)
            return QStringLiteral("cannot write the nftables file");
        return QString();
    }

    ~HomeRouter()
    {
        StopDaemon();
        if (built)
            for (const QString& ns : {lan, router, outside})
                Sh("ip netns del " + ns);
    }

    // This process moves into the LAN: before QApplication, while it has one thread only.
    bool EnterLan()
    {
        const int fd = open(("/run/netns/" + lan).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        const bool in = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0)
            close(fd);
        return in;
    }

    // A router of this kind answers from now on; None stops the one that ran.
    bool Start(Mode mode)
    {
        StopDaemon();
        const bool shared = mode == Mode::SharedOutside;
        InRouter(QStringLiteral("ip addr flush dev r1"));
        InRouter(
            QStringLiteral("ip addr add %1/24 dev r1").arg(QLatin1String(shared ? SharedAddress : OutsideAddress)));
        if (mode == Mode::Silent)
            return InRouter(QStringLiteral("nft -f ") + dir.filePath(QStringLiteral("silent.nft"))) == 0;
        if (mode == Mode::None)
            return true;
        QString conf =
            QStringLiteral("ext_ifname=r1\nlistening_ip=r0\nhttp_port=0\nsecure_mode=yes\nnotify_interval=60\n"
                           "uuid=3d3cec3a-8cf0-11e0-98ee-001a6bd2d07b\n"
                           "upnp_table_name=filter\nupnp_nat_table_name=filter\nupnp_forward_chain=miniupnpd\n"
                           "upnp_nat_chain=prerouting_miniupnpd\nupnp_nat_postrouting_chain=postrouting_miniupnpd\n");
        conf += mode == Mode::NatPmpOnly ? QStringLiteral("enable_upnp=no\nenable_natpmp=yes\n")
                                         : QStringLiteral("enable_upnp=yes\nenable_natpmp=yes\n");
        if (mode != Mode::Refusing)
            conf += QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535\n");
        conf += QStringLiteral("deny 0-65535 0.0.0.0/0 0-65535\n");
        QFile file(dir.filePath(QStringLiteral("miniupnpd.conf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(conf.toUtf8()) < 0)
            return false;
        file.close();
        log.clear();
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        EndsWithUs(daemon);
        daemon.start(Tool("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), router, Tool("miniupnpd"),
                                  QStringLiteral("-d"), QStringLiteral("-f"), file.fileName(), QStringLiteral("-P"),
                                  dir.filePath(QStringLiteral("miniupnpd.pid"))});
        if (!daemon.waitForStarted())
            return false;
        // Ready once it has bound its NAT-PMP socket, the last thing it does before serving.
        for (int i = 0; i < 100; ++i) {
            daemon.waitForReadyRead(50);
            log += daemon.readAll();
            if (log.contains("Listening for NAT-PMP"))
                return true;
        }
        return false;
    }

    // A stand-in for miniupnpd in the router: this program with these arguments; ready once
    // it has said so on its output.
    bool StartStandIn(const QStringList& arguments)
    {
        StopDaemon();
        InRouter(QStringLiteral("ip addr flush dev r1"));
        InRouter(QStringLiteral("ip addr add %1/24 dev r1").arg(QLatin1String(OutsideAddress)));
        log.clear();
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        EndsWithUs(daemon);
        daemon.start(Tool("ip"), QStringList{QStringLiteral("netns"), QStringLiteral("exec"), router,
                                             QCoreApplication::applicationFilePath()}
                                     + arguments);
        return daemon.waitForStarted() && daemon.waitForReadyRead(3000) && (log += daemon.readAll()).contains("ready");
    }

    // The router's forwarding rule for this port, as nftables holds it: "ip:port" it leads
    // to, or empty for none.
    QString ForwardedTo(quint16 port)
    {
        InRouter(QStringLiteral("nft list chain inet filter prerouting_miniupnpd"));
        for (const QByteArray& line : output.split('\n')) {
            if (!line.contains("dport " + QByteArray::number(port) + ' '))
                continue;
            const qsizetype at = line.indexOf("dnat ip to ");
            if (at >= 0)
                return QString::fromLatin1(line.mid(at + 11).trimmed());
        }
        return QString();
    }

    // Polls for up to ms until the rule for the port is as wanted (empty: none).
    bool ForwardedWithin(quint16 port, const QString& wanted, int ms)
    {
        for (int waited = 0;; waited += 50) {
            if (ForwardedTo(port) == wanted)
                return true;
            if (waited >= ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(40);
        }
    }

    // The outside computer opens a TCP connection to address:port and gives what arrives in
    // the first moment; the connection stays open until a line is written to the process.
    QProcess* ConnectFromOutside(const QString& address, quint16 port)
    {
        auto* p = new QProcess;
        p->start(Tool("ip"),
                 {QStringLiteral("netns"), QStringLiteral("exec"), outside, QStringLiteral("timeout"),
                  QStringLiteral("25"), QStringLiteral("bash"), QStringLiteral("-c"),
                  QStringLiteral("exec 3<>/dev/tcp/%1/%2 && head -c 4 <&3 && read -r -t 20 _").arg(address).arg(port)});
        return p;
    }

    QByteArray Log()
    {
        log += daemon.readAll();
        return log;
    }

    QString Lan() const { return lan; }

    static QString Tool(const char* name)
    {
        return QStandardPaths::findExecutable(
            QLatin1String(name),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    }

private:
    // A router of a run that was aborted (a sanitizer's report ends it at once) ends with it.
    static void EndsWithUs(QProcess& p)
    {
        p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    // Namespaces of ours whose run was aborted before it could delete them.
    void ReapAbandoned()
    {
        const QStringList names = QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System);
        for (const QString& name : names) {
            if (name.size() < 4 || !name.startsWith(QLatin1String("ts")) || !QStringLiteral("LRO").contains(name[2]))
                continue;
            bool number = false;
            const int pid = name.mid(3).toInt(&number);
            if (number && pid > 1 && kill(pid, 0) != 0 && errno == ESRCH)
                Sh("ip netns del " + name);
        }
    }

    int Sh(const QString& command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList words = command.split(u' ');
        const QString program = Tool(words.takeFirst().toLatin1().constData());
        p.start(program, words);
        p.waitForFinished(10000);
        output = p.readAll();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    int InRouter(const QString& command) { return Sh("ip netns exec " + router + ' ' + command); }

    void StopDaemon()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(3000))
                daemon.kill();
            daemon.waitForFinished(1000);
            log += daemon.readAll();
        }
        if (!built)
            return;
        InRouter(QStringLiteral("nft delete table inet silent"));
        // miniupnpd removes its rules as it ends; a killed one may leave some.
        InRouter(QStringLiteral("nft flush chain inet filter prerouting_miniupnpd"));
        InRouter(QStringLiteral("nft flush chain inet filter miniupnpd"));
        InRouter(QStringLiteral("nft flush chain inet filter postrouting_miniupnpd"));
    }

    QTemporaryDir dir;
    QString lan, router, outside;
    bool built = false;
    QProcess daemon;
    QByteArray output;
    QByteArray log;
};
