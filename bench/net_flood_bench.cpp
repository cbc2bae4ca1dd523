// SPDX-License-Identifier: GPL-3.0-or-later
// The real window as the client of a raw server that floods it: 40 000 guesses at once, then
// 256 MB of junk. For each, the worst event-loop stall while it is received (target: at most
// 250 ms) and the time until all of it is handled, against a bare QTcpSocket in the same
// process that reads the same bytes and drops them.

#include "net/winsock.h"
#include "tests/net/raw_server_game.h"
#include "ui/multi_line_text_box.h"
#include "tests/net/stall_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {
bool WaitFor(const std::function<bool()>& done)
{
    return Await(done, 60000);
}

// Writes `total` bytes of `block` as the reader takes them; returns once all are written.
bool Stream(QTcpSocket& to, const QByteArray& block, qint64 total)
{
    for (qint64 sent = 0; sent < total;) {
        if (to.state() != QAbstractSocket::ConnectedState)
            return false;
        if (to.bytesToWrite() < 4 * block.size()) {
            const qint64 n = qMin<qint64>(block.size(), total - sent);
            to.write(block.constData(), n);
            sent += n;
        } else {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        }
    }
    return WaitFor([&] { return to.bytesToWrite() == 0; });
}

// A bare reader: a connected pair in which the reading end drops everything.
struct BarePair {
    QTcpServer server;
    QTcpSocket client;
    QTcpSocket* writer = nullptr;
    qint64 got = 0;
    BarePair()
    {
        server.listen(QHostAddress::LocalHost, 0);
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        WaitFor([&] { return server.hasPendingConnections(); });
        writer = server.nextPendingConnection();
        client.setReadBufferSize(Winsock::ReadBufferBytes);
        QObject::connect(&client, &QIODevice::readyRead, [this] { got += client.readAll().size(); });
    }
    double TimeMs(const QByteArray& block, qint64 total)
    {
        QElapsedTimer t;
        t.start();
        const qint64 start = got;
        Stream(*writer, block, total);
        WaitFor([&] { return got - start >= total; });
        return double(t.nsecsElapsed()) / 1e6;
    }
};
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RawServerGame game;
    if (!game.StartOrSay())
        return 1;
    QTcpSocket* peer = game.peer;
    WindowCopy& copy = game.copy;

    QByteArray guesses;
    for (int i = 0; i < 40000; ++i)
        guesses += "NNN1111";
    QByteArray junk(1 << 20, '\0');
    QRandomGenerator gen(1251);
    for (char& b : junk)
        do
            b = char(gen.bounded(256));
        while (b == 'C' || b == 'N' || b == 'T');
    const qint64 junkTotal = qint64(256) << 20;

    BarePair bare;
    int failures = 0;
    struct Case {
        const char* name;
        QByteArray block;
        qint64 total;
    };
    for (const Case& c :
         {Case{"40 000 guesses at once", guesses, guesses.size()}, Case{"256 MB of junk", junk, junkTotal}}) {
        const double bareMs = bare.TimeMs(c.block, c.total);
        StallProbe probe;
        QElapsedTimer t;
        t.start();
        // A chat after the flood shows once all of it is handled.
        Stream(*peer, c.block, c.total);
        const QString done = u"done "_qs + QString::fromLatin1(c.name);
        peer->write("TTT" + done.toLatin1());
        WaitFor([&] { return copy.Received()->Text() == done; });
        const double oursMs = double(t.nsecsElapsed()) / 1e6;
        std::printf("%s: worst stall %lld ms (target <= 250), handled in %.1f ms against %.1f ms "
                    "for a bare socket dropping them, ratio %.1f\n",
                    c.name, static_cast<long long>(probe.worst), oursMs, bareMs, oursMs / qMax(bareMs, 0.01));
        if (probe.worst > 250)
            ++failures;
    }
    // Only the first guess was the server's move; the rest came out of turn.
    const QString log = copy.Get<MultiLineTextBox>("TextFromAdver")->Text();
    if (log != u"1111  0б  0к  (1)\r\n"_qs) {
        std::fprintf(stderr, "the flood left the log %s, not the one guess in turn\n", qPrintable(log));
        return 1;
    }
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return failures ? 2 : 0;
}
