// Two copies chatting over loopback: each changes a chat text of 65 500 characters 20 times a
// second. The event loop must not stall over 50 ms, and memory must stay flat. Both copies
// share this process's event loop, so a stall of either shows. Runs 3 s; --full runs 30 s.

#include "bench/net_bench_window.h"
#include "tests/net/net_copy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
using Copy = NetCopy<BenchChatWindow>;

long ResidentKb()
{
    QFile f(u"/proc/self/statm"_qs);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    const int seconds = full ? 30 : 3;

    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const qint32 port = probe.serverPort();
    probe.close();

    auto server = std::make_unique<Copy>(true, port);
    auto client = std::make_unique<Copy>(false, port);
    server->Connect();
    client->Connect();
    QElapsedTimer wait;
    wait.start();
    while (client->g.GameState != 2 && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (client->g.GameState != 2) {
        std::fprintf(stderr, "the copies did not connect\n");
        return 1;
    }

    const QString texts[2] = {LongChat(u'а'), LongChat(u'б')};
    int changes = 0;
    QTimer typing;
    typing.setTimerType(Qt::PreciseTimer);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        for (Copy* c : {server.get(), client.get()})
            c->TypeChat(texts[changes % 2]);
        ++changes;
    });

    // The loop's heartbeat: the longest gap between two 5 ms ticks is the worst stall.
    QElapsedTimer beat;
    qint64 last = 0, worst = 0;
    QTimer heart;
    heart.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heart, &QTimer::timeout, [&] {
        const qint64 now = beat.elapsed();
        worst = qMax(worst, now - last);
        last = now;
    });

    long startKb = 0, peakKb = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const long kb = ResidentKb();
        if (!startKb)
            startKb = kb;  // after the first second, once every buffer has its size
        peakKb = qMax(peakKb, kb);
    });

    typing.start(50);
    QTimer::singleShot(1000, [&] {
        beat.start();
        heart.start(5);
        sampler.start(250);
    });
    QTimer::singleShot((seconds + 1) * 1000, &app, &QApplication::quit);
    QApplication::exec();

    const long endKb = ResidentKb();
    const bool delivered = server->w.Adver.toPlainText().size() > 60000
                           && client->w.Adver.toPlainText().size() > 60000;
    std::printf("chat soak, %d s, 65500 characters 20 times a second each way: %d changes, "
                "worst stall %lld ms (target <= 50), memory %ld KB at 1 s, peak %ld KB, end %ld KB "
                "(growth %+ld KB)\n",
                seconds, changes, static_cast<long long>(worst), startKb, peakKb, endKb, endKb - startKb);
    if (!delivered) {
        std::fprintf(stderr, "chat texts did not arrive\n");
        return 1;
    }
    return worst <= 50 ? 0 : 2;
}
