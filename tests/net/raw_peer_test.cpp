// SPDX-License-Identifier: GPL-3.0-or-later
// The real window as the client of a raw server that sends whatever it likes: junk of every
// kind and size, floods, a trickle, a close in the middle of a message. After each, the window
// has never stalled long, its memory has stayed bounded, and a game still runs to its end.

#include "net/net_play.h"
#include "net/wire_codec.h"
#include "net/winsock.h"
#include "tests/net/stall_probe.h"
#include "tests/net/window_copy.h"
#include "ui/digit_line_edit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define TSIF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TSIF_ASAN 1
#endif
#endif

namespace {

#ifdef TSIF_ASAN
constexpr qint64 kHuge = qint64(64) << 20;   // the sanitizers slow every byte down
#else
constexpr qint64 kHuge = qint64(1) << 30;
#endif

// The process's peak resident memory so far, in MB (the sanitizers' shadow memory aside).
[[maybe_unused]] qint64 PeakResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return 0;
}

// Bytes that start no message: no C, N or T among them.
QByteArray Junk(qsizetype size, bool withNul)
{
    QByteArray junk(size, '\0');
    QRandomGenerator gen(1251);
    for (char& b : junk) {
        do
            b = char(gen.bounded(256));
        while (b == 'C' || b == 'N' || b == 'T' || (!withNul && b == '\0'));
    }
    return junk;
}

QByteArray Repeat(const QByteArray& piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct RawGame : WindowCopy {
    QTcpServer raw;
    QTcpSocket* peer = nullptr;

    explicit RawGame(qint32 port = FreeLoopbackPort()) : WindowCopy(false, port)
    {
        raw.listen(QHostAddress::Any, quint16(port));
    }

    // "Соединение..." and the raw server's announcement and number: the window at its entry.
    bool Start()
    {
        Connect();
        if (!raw.waitForNewConnection(5000))
            return false;
        peer = raw.nextPendingConnection();
        peer->write("CCC4NUM1234");
        if (!QTest::qWaitFor([&] { return form->Game().NumAdver == u"1234"_qs; }))
            return false;
        QTest::keyClicks(Get<DigitLineEdit>("TextGameNew"), u"5678"_qs);
        Get<QPushButton>("CommandGameNew")->click();
        return Shown("FrameMe");
    }

    void Send(const QByteArray& bytes)
    {
        if (peer->state() == QAbstractSocket::ConnectedState)
            peer->write(bytes);
    }

    // `total` bytes of `block` over and over, written as the window takes them, so that no
    // more than a few MB wait on this side.
    bool Stream(const QByteArray& block, qint64 total)
    {
        qint64 sent = 0;
        while (sent < total) {
            if (peer->state() != QAbstractSocket::ConnectedState)
                return false;
            if (peer->bytesToWrite() < 4 * block.size()) {
                const qint64 n = qMin<qint64>(block.size(), total - sent);
                peer->write(block.constData(), n);
                sent += n;
            } else {
                QTest::qWait(1);
            }
        }
        return Drained();
    }

    // Everything written has been read and handled by the window.
    bool Drained()
    {
        auto* sock = form->findChild<Winsock*>(QStringLiteral("Winsock"));
        int quiet = 0;
        return QTest::qWaitFor(
            [&] {
                const bool idle = peer->bytesToWrite() == 0 && sock->BytesAvailable() == 0;
                quiet = idle ? quiet + 1 : 0;
                return quiet >= 10;
            },
            120000);
    }

    // The game runs to its end from wherever the bytes left it.
    bool Finish()
    {
        if (peer->state() != QAbstractSocket::ConnectedState) {
            // A new connection for a new game.
            Get<QAction>("MnuGameNewNet")->trigger();
            if (!Start())
                return false;
        }
        auto* set = Get<QPushButton>("CommandSet");
        if (!set->isEnabled()) {
            Send("NNN0000");
            if (!QTest::qWaitFor([&] { return set->isEnabled(); }))
                return false;
        }
        QTest::keyClicks(Get<DigitLineEdit>("TextSetNum"), form->Game().NumAdver);
        QTest::keyClick(Get<DigitLineEdit>("TextSetNum"), Qt::Key_Return);
        return !form->Session().GameUnderWay() && !boxes.isEmpty();
    }
};

using Step = std::function<bool(RawGame&)>;

Step Bytes(const QByteArray& bytes)
{
    return [bytes](RawGame& game) {
        game.Send(bytes);
        return game.Drained();
    };
}

}   // namespace

Q_DECLARE_METATYPE(Step)

class RawPeerTest : public QObject {
    Q_OBJECT
private slots:
    void anythingTheyBring_data();
    void anythingTheyBring();
    void floodWhileTheBoxIsOpen();
};

void RawPeerTest::anythingTheyBring_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("chat");   // what the received box shows after it, if that is fixed
    QTest::newRow("unknown and lower-case tags") << Bytes("XYZ123ttthinnn1234num1234ccc4Ccc4TtT") << QString();
    QTest::newRow("bad announcements") << Bytes("CCC0CCC9CCC-4CCCxCCC1e9CCC 99CCC99999999999999999999") << QString();
    QTest::newRow("short and long numbers") << Bytes("NUM12NNN1NUM123456789NNN12345678901") << QString();
    QTest::newRow("1 MB of junk") << Bytes(Junk(1 << 20, false)) << QString();
    QTest::newRow("NUL and high bytes") << Bytes(QByteArray(1000, '\0') + QByteArray(1000, '\xff') + Junk(4096, true))
                                        << QString();
    const QByteArray line = "\xf1\xeb\xee\xe2\xee \xf1\xeb\xee\xe2\xee\r\n";   // "слово слово"
    QTest::newRow("200 000-character chat")
        << Bytes("TTT" + Repeat(line, 200000 / line.size() + 1))
        << WireCodec::Decode(Repeat(line, 200000 / line.size() + 1)).left(WireReceiver::MaxChatLength);
    QTest::newRow("200 000-character word")
        << Bytes("TTT" + QByteArray(200000, 'w')) << QString(WireReceiver::MaxChatLength, u'w');
    QTest::newRow("markup") << Bytes("TTT<b>bold</b><img src=x>&amp;<script>")
                            << u"<b>bold</b><img src=x>&amp;<script>"_qs;
    QTest::newRow("close mid-message") << Step([](RawGame& game) {
        game.Send("NNN12");
        game.peer->flush();
        game.peer->close();
        return QTest::qWaitFor([&] { return game.Status() == u"Соединение отсутствует"_qs; });
    }) << QString();
    QTest::newRow("slowloris") << Step([](RawGame& game) {
        const QByteArray text = "TTT" + QByteArray(200, 'z');
        for (char b : text) {
            game.Send(QByteArray(1, b));
            QTest::qWait(5);
        }
        return game.Drained();
    }) << QString(200, u'z');
    QTest::newRow("40 000 guesses at once") << Bytes(Repeat("NNN1111", 40000)) << QString();
    QTest::newRow("a winning guess every 20 ms") << Step([](RawGame& game) {
        for (int i = 0; i < 50; ++i) {
            game.Send("NNN5678");
            QTest::qWait(20);
        }
        return game.Drained();
    }) << QString();
    QTest::newRow("1 GB of junk") << Step([](RawGame& game) { return game.Stream(Junk(1 << 20, true), kHuge); })
                                  << QString();
}

void RawPeerTest::anythingTheyBring()
{
    QFETCH(Step, step);
    QFETCH(QString, chat);
    RawGame game;
    QVERIFY(game.Start());
    StallProbe probe;
    QVERIFY(step(game));
    if (!chat.isNull())
        QCOMPARE(game.Received()->Text(), chat);
    QCOMPARE(game.boxes, QStringList());
    QCOMPARE(game.Game().LenOfNum, qint16(4));
    QVERIFY(game.Finish());
    QVERIFY2(probe.worst < 1000, qPrintable(QString::number(probe.worst) + u" ms"_qs));
#ifndef TSIF_ASAN
    QVERIFY2(PeakResidentMb() < 200, qPrintable(QString::number(PeakResidentMb()) + u" MB"_qs));
#endif
}

// The end-of-game box open while the peer sends without end: receipt goes on behind it, memory
// stays bounded, and the peer's chat shows at once.
void RawPeerTest::floodWhileTheBoxIsOpen()
{
    RawGame game;
    QVERIFY(game.Start());
    StallProbe probe;
    bool streamed = false;
    QString shown;
    game.whileBoxOpen = [&](const QString&) {
        streamed = game.Stream(Junk(1 << 20, true), kHuge);
        game.Send("TTTgg");
        if (QTest::qWaitFor([&] { return game.Received()->Text() == u"gg"_qs; }))
            shown = game.Received()->Text();
    };
    QVERIFY(game.Finish());
    QVERIFY(streamed);
    QCOMPARE(shown, u"gg"_qs);
    QCOMPARE(game.Status(), u"Вы выиграли!"_qs);
    QVERIFY2(probe.worst < 1000, qPrintable(QString::number(probe.worst) + u" ms"_qs));
#ifndef TSIF_ASAN
    QVERIFY2(PeakResidentMb() < 200, qPrintable(QString::number(PeakResidentMb()) + u" MB"_qs));
#endif
}

QTEST_MAIN(RawPeerTest)
#include "raw_peer_test.moc"
