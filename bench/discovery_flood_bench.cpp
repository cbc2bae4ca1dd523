// SPDX-License-Identifier: GPL-3.0-or-later
// An announcement flood on the discovery port while a client's set-up is open: the CPU time
// the real window spends per datagram (the discovery's socket, the table, the server list),
// against a bare UDP reader that takes the same datagrams with their senders and drops them.
// The flood comes from a thread of its own, whose time is not counted; each side gets the
// same datagrams in a phase of its own. Run it in a network namespace of its own
// (build/tests/tsif_netns_run) or it stays on loopback anyway.

#include "net/discovery_table.h"
#include "net/udp_discovery.h"
#include "tests/net/window_copy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>
#include <QUuid>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
double ThreadCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Announcements of servers that do not exist, each with an id of its own, as fast as the
// socket takes them, for `ms` milliseconds.
void Flood(quint16 port, const std::vector<QByteArray>& datagrams, int ms, std::atomic<long>& sent)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = inet_addr("127.255.255.255");
    QElapsedTimer t;
    t.start();
    for (size_t i = 0; t.elapsed() < ms; ++i) {
        const QByteArray& d = datagrams[i % datagrams.size()];
        if (sendto(fd, d.constData(), size_t(d.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) > 0)
            ++sent;
        if (i % 64 == 0)
            usleep(200);   // a flood the reader can keep up with: both read every datagram
    }
    close(fd);
}

struct FloodCost {
    double cpuMs;
    long read;
};

template <class Reading>
FloodCost Measure(quint16 port, const std::vector<QByteArray>& datagrams, const Reading& readCount)
{
    std::atomic<long> sent{0};
    const long before = readCount();
    const double cpu0 = ThreadCpuMs();
    std::thread flooder(Flood, port, std::cref(datagrams), 1500, std::ref(sent));
    // The event loop sleeps when nothing is there, as the window's does.
    QEventLoop loop;
    QTimer::singleShot(1700, &loop, &QEventLoop::quit);
    loop.exec();
    flooder.join();
    return {ThreadCpuMs() - cpu0, readCount() - before};
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    const UdpDiscoveryConfig cfg =
        UdpDiscoveryConfig::Loopback(probe.localPort(), "TSIFROLOV-BENCH/" + QUuid::createUuid().toByteArray());
    probe.close();
    std::vector<QByteArray> datagrams;
    for (int i = 0; i < 4096; ++i)
        datagrams.push_back(AnnouncementCodec::Encode(
            cfg.tag, {QString(63, u'ж'), quint16(1 + i), 8, u"1.4.11"_qs, QByteArray::number(i, 16)},
            QAbstractSocket::IPv4Protocol, false));

    // The bare reader: every datagram and its sender, dropped.
    long bareRead = 0;
    FloodCost bare{};
    {
        QUdpSocket s;
        s.bind(QHostAddress(cfg.destinations.first()), cfg.port,
               QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        char buf[AnnouncementCodec::MaxDatagram + 1];
        QObject::connect(&s, &QUdpSocket::readyRead, [&] {
            QHostAddress from;
            while (s.hasPendingDatagrams())
                if (s.readDatagram(buf, sizeof buf, &from) >= 0)
                    ++bareRead;
        });
        bare = Measure(cfg.port, datagrams, [&] { return bareRead; });
    }

    // The window with the client's set-up open, watching.
    WindowCopy copy(false, 18300);
    auto* discovery = new UdpDiscovery(cfg, copy.form.get());
    copy.form->SetDiscovery(discovery);
    copy.SetUp();
    QApplication::processEvents();
    const FloodCost ours = Measure(cfg.port, datagrams, [&] { return long(discovery->DatagramsRead()); });

    const double perBare = bare.cpuMs * 1e3 / double(qMax(1L, bare.read));
    const double perOurs = ours.cpuMs * 1e3 / double(qMax(1L, ours.read));
    std::printf("announcement flood: the window %.2f us of CPU per datagram (%ld read, %.0f ms) against a bare UDP "
                "reader %.2f us (%ld read, %.0f ms), ratio %.2f (target <= 1.2)\n",
                perOurs, ours.read, ours.cpuMs, perBare, bare.read, bare.cpuMs, perOurs / perBare);
    return 0;
}
