// SPDX-License-Identifier: GPL-3.0-or-later
// The wire codec and the boundary finder: what the peer's bytes turn into, however TCP cuts
// or merges them.

#include "net/wire_codec.h"
#include "net/wire_receiver.h"

#include <QTest>

Q_DECLARE_METATYPE(WireExpect)

namespace {

QString Show(const WireMessage& m)
{
    static const char* names[] = {"C", "N", "G", "T"};
    return QString::fromLatin1(names[m.kind]) + u':' + m.payload;
}

// A receiving side reduced to what the messages change: N from CCC, whether the peer's number
// is still to come, the order of the game's messages, and the received chat box. `answers`:
// the side moves at once after each guess it gets, so the peer may guess again.
struct Receipt {
    WireReceiver receiver;
    WireExpect expect;
    bool answers = true;
    QStringList game;
    QString chat;
    QStringList handedOut;

    void Arrive(const QByteArray& bytes)
    {
        receiver.Feed(WireCodec::Decode(bytes));
        while (auto m = receiver.Next(expect)) {
            handedOut << Show(*m);
            if (m->kind == WireMessage::Ttt) {
                chat = m->payload;
                continue;
            }
            if (m->kind == WireMessage::Ccc && m->payload.toInt() >= 1 && m->payload.toInt() <= 8)
                expect.lenOfNum = qint16(m->payload.toInt());
            if (m->kind == WireMessage::Num)
                expect.numberPossible = false;
            if (m->kind == WireMessage::Nnn)
                expect.guessPossible = answers;
            game << Show(*m);
        }
    }
    bool operator==(const Receipt& o) const { return game == o.game && chat == o.chat; }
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

Receipt Replay(const QList<QByteArray>& arrivals, const WireExpect& expect)
{
    Receipt r;
    r.expect = expect;
    for (const QByteArray& a : arrivals)
        r.Arrive(a);
    return r;
}

WireExpect Expecting(qint16 lenOfNum, bool number, bool guess) { return {lenOfNum, number, guess}; }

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
    void chatTexts_data();
    void chatTexts();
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
    QTest::addColumn<WireExpect>("expect");
    QTest::addColumn<QList<QByteArray>>("arrivals");
    QTest::addColumn<QStringList>("handedOut");
    using L = QList<QByteArray>;
    const WireExpect none = Expecting(4, false, false);
    const WireExpect guess = Expecting(4, false, true);
    const WireExpect number = Expecting(4, true, false);
    const WireExpect unknownN = Expecting(0, true, true);
    QTest::newRow("merged announcement and number")
        << unknownN << L{"CCC4NUM1234"} << QStringList{"C:4", "N:1234"};
    QTest::newRow("announcement forms") << unknownN << L{"CCC 4", "CCC+4", "CCC3.5NUM1234"}
                                        << QStringList{"C: 4", "C:+4", "C:3.5", "N:1234"};
    QTest::newRow("chats in their own arrivals")
        << none << L{"TTTa", "TTTab", "TTTabc"} << QStringList{"T:a", "T:ab", "T:abc"};
    QTest::newRow("a chat holding TTT is one chat")
        << none << L{"TTTa TTT b", "TTTaTTTab"} << QStringList{"T:a TTT b", "T:aTTTab"};
    QTest::newRow("chat continued later")
        << none << L{"TTTab", "cd", "ef"} << QStringList{"T:ab", "T:abcd", "T:abcdef"};
    QTest::newRow("chat then guess") << guess << L{"TTTabNNN1234"} << QStringList{"T:ab", "G:1234"};
    QTest::newRow("chat then number") << number << L{"TTTabNUM1234"} << QStringList{"T:ab", "N:1234"};
    QTest::newRow("chat, guess, chat")
        << guess << L{"TTTabNNN1234TTTcd"} << QStringList{"T:ab", "G:1234", "T:cd"};
    QTest::newRow("guess shape when no guess can come")
        << number << L{"TTTabNNN1234"} << QStringList{"T:abNNN1234"};
    QTest::newRow("number shape once the number is there")
        << guess << L{"TTTNUM0000"} << QStringList{"T:NUM0000"};
    QTest::newRow("announcement shape in a chat")
        << Expecting(4, true, true) << L{"TTTCCC1"} << QStringList{"T:CCC1"};
    QTest::newRow("guess shape with chat after it")
        << guess << L{"TTTx NNN1234 y"} << QStringList{"T:x NNN1234 y"};
    QTest::newRow("one guess per move")
        << guess << L{"TTTxNNN1234NNN5678"} << QStringList{"T:xNNN1234", "G:5678"};
    QTest::newRow("tag-like words stay chat")
        << Expecting(4, true, true) << L{"TTTNUMBER CCC NNN12"} << QStringList{"T:NUMBER CCC NNN12"};
    QTest::newRow("guess split after a chat")
        << guess << L{"TTTabNNN12", "34"} << QStringList{"T:abNNN12", "T:ab", "G:1234"};
    QTest::newRow("next chat's tag cut by the arrival")
        << none << L{"TTTabTT", "Tcd"} << QStringList{"T:abTT", "T:cd"};
    QTest::newRow("next chat at an arrival's start")
        << none << L{"TTTab", "TTTcd"} << QStringList{"T:ab", "T:cd"};
    QTest::newRow("tag split") << none << L{"NN", "N1", "234"} << QStringList{"G:1234"};
    QTest::newRow("announcement split before its digit")
        << unknownN << L{"CCC", "4"} << QStringList{"C:4"};
    QTest::newRow("empty chat") << none << L{"TTT"} << QStringList{"T:"};
    QTest::newRow("guess with a non-digit is dropped")
        << none << L{"NNN12a4TTTx"} << QStringList{"T:x"};
    QTest::newRow("guess too long: N digits count")
        << none << L{"NNN123456NUM0000"} << QStringList{"G:1234", "N:0000"};
    QTest::newRow("unknown and small tags dropped")
        << none << L{"XYZhello", "ttt", "nnn1234", "NUM1234"} << QStringList{"N:1234"};
    QTest::newRow("binary and NUL before a message")
        << none << L{QByteArray("\0\x01\xff\x98", 4) + "NNN1234"} << QStringList{"G:1234"};
    QTest::newRow("announcement far too long is dropped")
        << unknownN << L{"CCC123456789012345678NUM1TTT"} << QStringList{"N:1", "T:"};
    QTest::newRow("N unknown: a digit run") << unknownN << L{"NUM12TTT"} << QStringList{"N:12", "T:"};
}

void WireTest::boundaries()
{
    QFETCH(WireExpect, expect);
    QFETCH(QList<QByteArray>, arrivals);
    QFETCH(QStringList, handedOut);
    Receipt r;
    r.expect = expect;
    r.answers = false;
    for (const QByteArray& a : arrivals)
        r.Arrive(a);
    QCOMPARE(r.handedOut, handedOut);
}

void WireTest::replayCutAndMerged_data()
{
    QTest::addColumn<QList<QByteArray>>("sends");
    QTest::addColumn<WireExpect>("expect");  // the receiver's state before the first send
    QTest::newRow("server to client") << RecordedServerSends() << Expecting(0, true, true);
    QTest::newRow("client to server") << RecordedClientSends() << Expecting(4, true, true);
}

// One arrival per send is the reference; every way of cutting a send or merging neighbours
// must end in the same state, once the sender's repeat of its last chat has come.
void WireTest::replayCutAndMerged()
{
    QFETCH(QList<QByteArray>, sends);
    QFETCH(WireExpect, expect);
    const Receipt reference = Replay(sends, expect);
    // The reference itself: every game message seen once, the last chat text shown whole.
    QStringList gameSends, chats;
    for (const QByteArray& s : sends)
        (s.startsWith("TTT") ? chats : gameSends) << WireCodec::Decode(s);
    QCOMPARE(reference.game.size(), gameSends.size());
    QCOMPARE(u"TTT"_qs + reference.chat, chats.last());
    const QByteArray settle = WireCodec::Encode(chats.last());

    // Empty when the arrivals end as the reference did; otherwise what differs.
    auto differs = [&](QList<QByteArray> arrivals) {
        arrivals << settle;
        const Receipt r = Replay(arrivals, expect);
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

void WireTest::chatTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<WireExpect>("peer");  // what our side reckons the peer may take
    QTest::addColumn<bool>("sent");
    const WireExpect entry = Expecting(4, true, true);   // our number not sent yet
    const WireExpect game = Expecting(4, false, true);   // a game runs
    const WireExpect over = Expecting(4, false, false);  // no game
    QTest::newRow("number shape at the number entry") << u"NUM0000"_qs << entry << false;
    QTest::newRow("number shape in the game") << u"NUM0000"_qs << game << true;
    QTest::newRow("announcement shape") << u"CCC1"_qs << entry << true;
    QTest::newRow("TTT inside") << u"a TTT b"_qs << game << true;
    QTest::newRow("only TTT") << u"TTT"_qs << game << true;
    QTest::newRow("guess shape in the game") << u"NNN1234"_qs << game << false;
    QTest::newRow("guess shape after the game") << u"NNN1234"_qs << over << true;
    QTest::newRow("guess shape, words after") << u"ход NNN1234 ok"_qs << game << false;
    QTest::newRow("guess shape, five digits") << u"NNN12345"_qs << game << false;
    QTest::newRow("guess shape, letter inside") << u"ход NNN12x34"_qs << game << true;
    QTest::newRow("guess shape, three digits") << u"NNN123"_qs << game << true;
    QTest::newRow("guess shape, then TTT") << u"x NNN1234TTTy"_qs << game << false;
    QTest::newRow("number and guess shapes") << u"NUM1234NNN5678"_qs << entry << false;
    QTest::newRow("tag letters") << u"NNNNNNCCCTTTNUM"_qs << entry << true;
    const QString filler = QString(1500, u'ж');
    QTest::newRow("long, guess shape inside") << filler + u"NNN1234 "_qs + filler << game << false;
    QTest::newRow("long, number shape in the game") << filler + u"NUM1234 TTT "_qs + filler << game << true;
}

// What our sender lets go out reads at the peer as that chat and nothing else, whole, merged
// with a guess of ours after it, or cut anywhere; what it holds back would have been read as
// a move, whole or cut somewhere.
void WireTest::chatTexts()
{
    QFETCH(QString, text);
    QFETCH(WireExpect, peer);
    QFETCH(bool, sent);
    QCOMPARE(WireReceiver::ReadsAsChatOnly(text, peer), sent);
    const QByteArray wire = WireCodec::Encode(u"TTT"_qs + text);
    if (!sent) {
        // Whole, or cut where TCP may cut it, it would be read as a move.
        bool misread = !Replay({wire}, peer).game.isEmpty();
        for (qsizetype cut = 1; cut < wire.size() && !misread; ++cut)
            misread = !Replay({wire.left(cut), wire.mid(cut)}, peer).game.isEmpty();
        QVERIFY(misread);
        return;
    }
    auto check = [&](const QList<QByteArray>& arrivals, const QStringList& game, const QString& how) {
        Receipt r = Replay(arrivals + QList<QByteArray>{wire}, peer);
        QVERIFY2(r.game == game && r.chat == text, qPrintable(how + u": "_qs + r.game.join(u' ')));
    };
    check({wire}, {}, u"whole"_qs);
    if (peer.guessPossible)
        check({wire + "NNN5678"}, {u"G:5678"_qs}, u"with a guess"_qs);
    for (qsizetype cut = 1; cut < wire.size(); ++cut)
        check({wire.left(cut), wire.mid(cut)}, {}, u"cut at "_qs + QString::number(cut));
}

void WireTest::endlessBytesStayBounded()
{
    const QByteArray junk(qsizetype(64) * 1024, 'x');
    const QByteArray digits(qsizetype(64) * 1024, '7');
    const WireExpect expect = Expecting(4, true, false);
    WireReceiver receiver;
    for (int i = 0; i < 64; ++i) {
        receiver.Feed(WireCodec::Decode(junk));
        QVERIFY(!receiver.Next(expect));
        QVERIFY(receiver.Buffered() <= 2);
    }
    // A chat text that never ends: shown up to the limit and marked cut, the rest dropped,
    // and a message after it still found.
    receiver.Feed(u"TTT"_qs);
    QVERIFY(receiver.Next(expect));
    std::optional<WireMessage> shown;
    for (int i = 0; i < 64; ++i) {
        receiver.Feed(WireCodec::Decode(i % 2 ? junk : digits));
        while (auto m = receiver.Next(expect))
            shown = m;
        QVERIFY(receiver.Buffered() <= WireReceiver::MaxChatLength + 16);
    }
    QVERIFY(shown);
    QCOMPARE(shown->payload.size(), WireReceiver::MaxChatLength);
    QVERIFY(shown->cut);
    receiver.Feed(u"xNUM1234"_qs);
    QStringList after;
    while (auto m = receiver.Next(expect))
        after << Show(*m);
    QCOMPARE(after, QStringList{u"N:1234"_qs});
    // An announcement whose digits never end.
    receiver.Feed(u"CCC"_qs);
    for (int i = 0; i < 16; ++i) {
        receiver.Feed(WireCodec::Decode(digits));
        while (receiver.Next(expect)) {
        }
        QVERIFY(receiver.Buffered() <= 16);
    }
}

QTEST_GUILESS_MAIN(WireTest)
#include "wire_test.moc"
