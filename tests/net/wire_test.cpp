// SPDX-License-Identifier: GPL-3.0-or-later
// The wire codec and the boundary finder: what the peer's bytes turn into, however TCP cuts
// or merges them.

#include "net/wire_codec.h"
#include "net/wire_receiver.h"

#include <QTest>

namespace {

QString Show(const WireMessage& m)
{
    static const char* names[] = {"C", "N", "G", "T"};
    return QString::fromLatin1(names[m.kind]) + u':' + m.payload;
}

// A receiving side reduced to what the messages change: N from CCC, the order of the game's
// messages, and the received chat box.
struct Receipt {
    WireReceiver receiver;
    qint16 lenOfNum = 0;
    QStringList game;
    QString chat;
    QStringList handedOut;

    void Arrive(const QByteArray& bytes)
    {
        receiver.Feed(WireCodec::Decode(bytes));
        while (auto m = receiver.Next(lenOfNum)) {
            handedOut << Show(*m);
            if (m->kind == WireMessage::Ttt) {
                chat = m->payload;
                continue;
            }
            if (m->kind == WireMessage::Ccc && m->payload.toInt() >= 1 && m->payload.toInt() <= 8)
                lenOfNum = qint16(m->payload.toInt());
            game << Show(*m);
        }
    }
    bool operator==(const Receipt& o) const
    {
        return lenOfNum == o.lenOfNum && game == o.game && chat == o.chat;
    }
};

QByteArray Wire(const QString& text) { return WireCodec::Encode(text); }

// Everything the server sends to the client in a whole game with chat, one entry per send.
QList<QByteArray> RecordedServerSends()
{
    QList<QByteArray> sends;
    for (const QString& s : {u"CCC4"_qs, u"TTTП"_qs, u"TTTПр"_qs, u"TTTПри"_qs, u"NUM1234"_qs,
                             u"TTTПривет\r\nкак дела?"_qs, u"NNN5678"_qs, u"TTTNUMBER NNN 12"_qs,
                             u"NNN1243"_qs, u"TTT"_qs, u"NNN0000"_qs, u"TTTх"_qs, u"NNN4321"_qs,
                             u"TTTхорошо"_qs})
        sends << Wire(s);
    sends << Wire(u"TTT"_qs) + QByteArray(5000, 'z');  // longer than one TCP segment
    return sends;
}

// And the client's to the server.
QList<QByteArray> RecordedClientSends()
{
    QList<QByteArray> sends;
    for (const QString& s : {u"NUM4321"_qs, u"TTTa"_qs, u"TTTab"_qs, u"NNN9999"_qs, u"TTTabc"_qs,
                             u"NNN4312"_qs, u"TTTab"_qs, u"NNN4321"_qs, u"TTT\r\n\r\n"_qs})
        sends << Wire(s);
    return sends;
}

Receipt Replay(const QList<QByteArray>& arrivals, qint16 lenOfNum)
{
    Receipt r;
    r.lenOfNum = lenOfNum;
    for (const QByteArray& a : arrivals)
        r.Arrive(a);
    return r;
}

} // namespace

class WireTest : public QObject {
    Q_OBJECT
private slots:
    void codec_data();
    void codec();
    void chatLineBreaks_data();
    void chatLineBreaks();
    void boundaries_data();
    void boundaries();
    void replayCutAndMerged_data();
    void replayCutAndMerged();
    void endlessBytesStayBounded();
};

void WireTest::codec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("back");
    QTest::newRow("announcement") << u"CCC4"_qs << QByteArray("\x43\x43\x43\x34") << u"CCC4"_qs;
    QTest::newRow("cyrillic") << u"TTTЖуЁё"_qs << QByteArray("TTT\xc6\xf3\xa8\xb8") << u"TTTЖуЁё"_qs;
    QTest::newRow("crlf") << u"TTTa\r\nb"_qs << QByteArray("TTTa\r\nb") << u"TTTa\r\nb"_qs;
    QTest::newRow("not in the code page") << u"TTTa中b"_qs << QByteArray("TTTa?b") << u"TTTa?b"_qs;
    QTest::newRow("outside the BMP") << u"TTT😀!"_qs << QByteArray("TTT?!") << u"TTT?!"_qs;
}

void WireTest::codec()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, back);
    QCOMPARE(WireCodec::Encode(text), bytes);
    QCOMPARE(WireCodec::Decode(bytes), back);
}

void WireTest::chatLineBreaks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("wire");
    QTest::newRow("LF") << u"a\nb\n"_qs << u"a\r\nb\r\n"_qs;
    QTest::newRow("CR LF kept") << u"a\r\nb"_qs << u"a\r\nb"_qs;
    QTest::newRow("lone CR") << u"a\rb"_qs << u"a\r\nb"_qs;
    QTest::newRow("paragraph separator") << u"a\u2029b\u2028c"_qs << u"a\r\nb\r\nc"_qs;
    QTest::newRow("LF CR is two breaks") << u"a\n\rb"_qs << u"a\r\n\r\nb"_qs;
}

void WireTest::chatLineBreaks()
{
    QFETCH(QString, box);
    QFETCH(QString, wire);
    QCOMPARE(WireCodec::ChatToWire(box), wire);
}

void WireTest::boundaries_data()
{
    QTest::addColumn<qint16>("lenOfNum");
    QTest::addColumn<QList<QByteArray>>("arrivals");
    QTest::addColumn<QStringList>("handedOut");
    using L = QList<QByteArray>;
    QTest::newRow("merged announcement and number")
        << qint16(0) << L{"CCC4NUM1234"} << QStringList{"C:4", "N:1234"};
    QTest::newRow("merged chat: only the latest shows")
        << qint16(4) << L{"TTTaTTTabTTTabc"} << QStringList{"T:abc"};
    QTest::newRow("chat continued later")
        << qint16(4) << L{"TTTab", "cd", "ef"} << QStringList{"T:ab", "T:abcd", "T:abcdef"};
    QTest::newRow("chat then guess") << qint16(4) << L{"TTTabNNN1234"} << QStringList{"T:ab", "G:1234"};
    QTest::newRow("tag-like words stay chat")
        << qint16(4) << L{"TTTNUMBER CCC NNN12"} << QStringList{"T:NUMBER CCC NNN12"};
    QTest::newRow("guess split after a chat")
        << qint16(4) << L{"TTTabNNN12", "34"} << QStringList{"T:abNNN12", "T:ab", "G:1234"};
    QTest::newRow("tag split") << qint16(4) << L{"NN", "N1", "234"} << QStringList{"G:1234"};
    QTest::newRow("announcement split before its digit")
        << qint16(0) << L{"CCC", "4"} << QStringList{"C:4"};
    QTest::newRow("empty chat") << qint16(4) << L{"TTT"} << QStringList{"T:"};
    QTest::newRow("guess with a non-digit is dropped")
        << qint16(4) << L{"NNN12a4TTTx"} << QStringList{"T:x"};
    QTest::newRow("guess too long: N digits count")
        << qint16(4) << L{"NNN123456NUM0000"} << QStringList{"G:1234", "N:0000"};
    QTest::newRow("unknown and small tags dropped")
        << qint16(4) << L{"XYZhello", "ttt", "nnn1234", "NUM1234"} << QStringList{"N:1234"};
    QTest::newRow("binary and NUL before a message")
        << qint16(4) << L{QByteArray("\0\x01\xff\x98", 4) + "NNN1234"} << QStringList{"G:1234"};
    QTest::newRow("announcement far too long is dropped")
        << qint16(0) << L{"CCC12345678901NUM1TTT"} << QStringList{"N:1", "T:"};
    QTest::newRow("N unknown: a digit run") << qint16(0) << L{"NUM12TTT"} << QStringList{"N:12", "T:"};
}

void WireTest::boundaries()
{
    QFETCH(qint16, lenOfNum);
    QFETCH(QList<QByteArray>, arrivals);
    QFETCH(QStringList, handedOut);
    QCOMPARE(Replay(arrivals, lenOfNum).handedOut, handedOut);
}

void WireTest::replayCutAndMerged_data()
{
    QTest::addColumn<QList<QByteArray>>("sends");
    QTest::addColumn<qint16>("lenOfNum");  // N held by the receiver before the first send
    QTest::newRow("server to client") << RecordedServerSends() << qint16(0);
    QTest::newRow("client to server") << RecordedClientSends() << qint16(4);
}

// One arrival per send is the reference; every way of cutting a send or merging neighbours
// must end in the same state.
void WireTest::replayCutAndMerged()
{
    QFETCH(QList<QByteArray>, sends);
    QFETCH(qint16, lenOfNum);
    const Receipt reference = Replay(sends, lenOfNum);
    // The reference itself: every game message seen once, the last chat text shown whole.
    QStringList gameSends, chats;
    for (const QByteArray& s : sends)
        (s.startsWith("TTT") ? chats : gameSends) << WireCodec::Decode(s);
    QCOMPARE(reference.game.size(), gameSends.size());
    QCOMPARE(u"TTT"_qs + reference.chat, chats.last());

    // Empty when the arrivals end as the reference did; otherwise what differs.
    auto differs = [&](const QList<QByteArray>& arrivals) {
        const Receipt r = Replay(arrivals, lenOfNum);
        return r == reference ? QString() : r.game.join(u' ') + u" / "_qs + r.chat.left(40);
    };
#define CHECK_SAME(arrivals, how) \
    do { \
        const QString diff = differs(arrivals); \
        QVERIFY2(diff.isEmpty(), qPrintable((how) + u": "_qs + diff)); \
    } while (false)

    QByteArray all;
    for (const QByteArray& s : sends)
        all += s;
    for (qsizetype cut = 1; cut < all.size(); ++cut)
        CHECK_SAME((QList<QByteArray>{all.left(cut), all.mid(cut)}), u"stream cut at "_qs + QString::number(cut));
    for (qsizetype i = 0; i < sends.size(); ++i) {
        for (qsizetype cut = 1; cut < sends[i].size(); ++cut) {
            QList<QByteArray> arrivals = sends;
            arrivals[i] = sends[i].mid(cut);
            arrivals.insert(i, sends[i].left(cut));
            CHECK_SAME(arrivals, u"send "_qs + QString::number(i) + u" cut at "_qs + QString::number(cut));
        }
        if (i + 1 < sends.size()) {
            QList<QByteArray> arrivals = sends;
            arrivals[i] += arrivals.takeAt(i + 1);
            CHECK_SAME(arrivals, u"sends merged from "_qs + QString::number(i));
        }
    }
    // Every send in byte-sized pieces.
    QList<QByteArray> bytes;
    for (char b : all)
        bytes << QByteArray(1, b);
    CHECK_SAME(bytes, u"byte by byte"_qs);
#undef CHECK_SAME
}

void WireTest::endlessBytesStayBounded()
{
    const QByteArray junk(qsizetype(64) * 1024, 'x');
    const QByteArray digits(qsizetype(64) * 1024, '7');
    WireReceiver receiver;
    for (int i = 0; i < 64; ++i) {
        receiver.Feed(WireCodec::Decode(junk));
        QVERIFY(!receiver.Next(4));
        QVERIFY(receiver.Buffered() <= 2);
    }
    // A chat text that never ends: shown up to the limit, the rest dropped, and a message
    // after it still found.
    receiver.Feed(u"TTT"_qs);
    QString shown;
    for (int i = 0; i < 64; ++i) {
        receiver.Feed(WireCodec::Decode(i % 2 ? junk : digits));
        while (auto m = receiver.Next(4))
            shown = m->payload;
        QVERIFY(receiver.Buffered() <= WireReceiver::MaxChatLength + 16);
    }
    QCOMPARE(shown.size(), WireReceiver::MaxChatLength);
    receiver.Feed(u"xNUM1234"_qs);
    QStringList after;
    while (auto m = receiver.Next(4))
        after << Show(*m);
    QCOMPARE(after, QStringList{u"N:1234"_qs});
    // An announcement whose digits never end.
    receiver.Feed(u"CCC"_qs);
    for (int i = 0; i < 16; ++i) {
        receiver.Feed(WireCodec::Decode(digits));
        while (receiver.Next(4)) {
        }
        QVERIFY(receiver.Buffered() <= 16);
    }
}

QTEST_GUILESS_MAIN(WireTest)
#include "wire_test.moc"
