// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program with their real windows, chatting over loopback: each changes a
// chat text of 65 500 characters 20 times a second. The event loop must not stall over 50 ms,
// and memory must stay flat. Both copies share this process's event loop, so a stall of
// either shows. Runs 3 s; --full runs 30 s.

#include "bench/net_long_chat.h"
#include "tests/net/window_copy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {
long ResidentKb()
{
    QFile f(u"/proc/self/statm"_qs);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer wait;
    wait.start();
    while (!done() && wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    const int seconds = full ? 30 : 3;

    const qint32 port = FreeLoopbackPort();
    WindowCopy server(true, port);
    WindowCopy client(false, port);
    server.Connect();
    client.Connect();
    if (!WaitFor([&] { return client.Session().NetworkGameUnderWay() && server.Session().NetworkGameUnderWay(); })) {
        std::fprintf(stderr, "the copies did not connect\n");
        return 1;
    }
    // Both hide a number, so the game and its chat frame are on screen.
    for (WindowCopy* c : {&server, &client}) {
        c->Get<QLineEdit>("TextGameNew")->setText(u"1234"_qs);
        c->Get<QPushButton>("CommandGameNew")->click();
    }

    const QString texts[2] = {LongChat(u'а'), LongChat(u'б')};
    int changes = 0;
    QTimer typing;
    typing.setTimerType(Qt::PreciseTimer);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        for (WindowCopy* c : {&server, &client})
            c->Chat()->SetText(texts[changes % 2]);   // a change as a paste makes it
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
            startKb = kb;   // after the first second, once every buffer has its size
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
    const bool delivered = server.Received()->Text().size() == 65500 && client.Received()->Text().size() == 65500;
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
