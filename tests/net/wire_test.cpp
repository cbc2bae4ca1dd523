// SPDX-License-Identifier: GPL-3.0-or-later
// The wire codec and the boundary finder: what the peer's bytes turn into, however TCP cuts
// or merges them.

#include "net/wire_codec.h"
#include "net/wire_receiver.h"
#include "tests/net/heap_in_use.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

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

QByteArray Wire(const QString& text)
{
    return WireCodec::Encode(text);
}

// Everything the server sends to the client in a whole game with chat, one entry per send.
QList<QByteArray> RecordedServerSends()
{
    QList<QByteArray> sends;
    for (const QString& s :
         {u"CCC4"_qs, u"TTTП"_qs, u"TTTПр"_qs, u"TTTПри"_qs, u"NUM1234"_qs, u"TTTПривет\r\nкак дела?"_qs, u"NNN5678"_qs,
          u"TTTNUMBER NNN 12"_qs, u"NNN1243"_qs, u"TTT"_qs, u"NNN0000"_qs, u"TTTх"_qs, u"NNN4321"_qs, u"TTTхорошо"_qs})
        sends << Wire(s);
    sends << Wire(u"TTTхорошо"_qs) + QByteArray(5000, 'z');   // longer than one TCP segment
    return sends;
}

// And the client's to the server.
QList<QByteArray> RecordedClientSends()
{
    QList<QByteArray> sends;
    for (const QString& s : {u"NUM4321"_qs, u"TTTa"_qs, u"TTTab"_qs, u"NNN9999"_qs, u"TTTabc"_qs, u"NNN4312"_qs,
                             u"TTTab"_qs, u"NNN4321"_qs, u"TTT\r\n\r\n"_qs})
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

WireExpect Expecting(qint16 lenOfNum, bool number, bool guess)
{
    return {lenOfNum, number, guess};
}

}   // namespace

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
    void typedRows_data();
    void typedRows();
    void typingOverSlowLinks_data();
    void typingOverSlowLinks();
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
    QTest::newRow("merged announcement and number") << unknownN << L{"CCC4NUM1234"} << QStringList{"C:4", "N:1234"};
    QTest::newRow("announcement forms") << unknownN << L{"CCC 4", "CCC+4", "CCC3.5NUM1234"}
                                        << QStringList{"C: 4", "C:+4", "C:3.5", "N:1234"};
    QTest::newRow("chats in their own arrivals")
        << none << L{"TTTa", "TTTab", "TTTabc"} << QStringList{"T:a", "T:ab", "T:abc"};
    QTest::newRow("a chat holding TTT is one chat")
        << none << L{"TTTa TTT b", "TTTa TTT bc"} << QStringList{"T:a TTT b", "T:a TTT bc"};
    QTest::newRow("typed up to TTT, one keystroke at a time") << none
                                                              << L{"TTTa"
                                                                   "TTTaT"
                                                                   "TTTaTT"
                                                                   "TTTaTTT"
                                                                   "TTTaTTTb"}
                                                              << QStringList{"T:aTTTb"};
    QTest::newRow("chat continued later")
        << none << L{"TTTab", "cd", "ef"} << QStringList{"T:ab", "T:abcd", "T:abcdef"};
    QTest::newRow("chat then guess") << guess << L{"TTTabNNN1234"} << QStringList{"T:ab", "G:1234"};
    QTest::newRow("chat then number") << number << L{"TTTabNUM1234"} << QStringList{"T:ab", "N:1234"};
    QTest::newRow("chat, guess, chat") << guess << L{"TTTabNNN1234TTTabc"} << QStringList{"T:ab", "G:1234", "T:abc"};
    QTest::newRow("guess shape when no guess can come") << number << L{"TTTabNNN1234"} << QStringList{"T:abNNN1234"};
    QTest::newRow("number shape once the number is there") << guess << L{"TTTNUM0000"} << QStringList{"T:NUM0000"};
    QTest::newRow("announcement shape in a chat") << Expecting(4, true, true) << L{"TTTCCC1"} << QStringList{"T:CCC1"};
    QTest::newRow("guess shape with chat after it") << guess << L{"TTTx NNN1234 y"} << QStringList{"T:x NNN1234 y"};
    QTest::newRow("two guesses: each handed out, the receipt judges the turn")
        << guess << L{"TTTxNNN1234NNN5678"} << QStringList{"T:x", "G:1234", "G:5678"};
    QTest::newRow("tag-like words stay chat")
        << Expecting(4, true, true) << L{"TTTNUMBER CCC NNN12"} << QStringList{"T:NUMBER CCC NNN12"};
    QTest::newRow("guess split after a chat")
        << guess << L{"TTTabNNN12", "34"} << QStringList{"T:abNNN12", "T:ab", "G:1234"};
    QTest::newRow("next chat's tag cut by the arrival")
        << none << L{"TTTabTT", "Tabc"} << QStringList{"T:abTT", "T:abc"};
    QTest::newRow("next chat at an arrival's start") << none << L{"TTTab", "TTTcd"} << QStringList{"T:ab", "T:cd"};
    QTest::newRow("tag split") << none << L{"NN", "N1", "234"} << QStringList{"G:1234"};
    QTest::newRow("announcement split before its digit") << unknownN << L{"CCC", "4"} << QStringList{"C:4"};
    QTest::newRow("empty chat") << none << L{"TTT"} << QStringList{"T:"};
    QTest::newRow("guess with a non-digit is dropped") << none << L{"NNN12a4TTTx"} << QStringList{"T:x"};
    QTest::newRow("guess too long: N digits count") << none << L{"NNN123456NUM0000"} << QStringList{"G:1234", "N:0000"};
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
    QTest::addColumn<WireExpect>("expect");   // the receiver's state before the first send
    QTest::newRow("server to client") << RecordedServerSends() << Expecting(0, true, true);
    QTest::newRow("client to server") << RecordedClientSends() << Expecting(4, true, true);
}

// One arrival per send is the reference; every way of cutting a send or merging neighbours
// must end in the same state.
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

    // Empty when the arrivals end as the reference did; otherwise what differs.
    auto differs = [&](const QList<QByteArray>& arrivals) {
        const Receipt r = Replay(arrivals, expect);
        return r == reference ? QString() : r.game.join(u' ') + u" / "_qs + r.chat.left(40);
    };
#define CHECK_SAME(arrivals, how)                                                                                      \
    do {                                                                                                               \
        const QString diff = differs(arrivals);                                                                        \
        QVERIFY2(diff.isEmpty(), qPrintable((how) + u": "_qs + diff));                                                 \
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
    QTest::addColumn<QString>("previous");   // the text sent before, which the peer shows
    QTest::addColumn<QString>("text");
    QTest::addColumn<WireExpect>("peer");   // what our side reckons the peer may take
    QTest::addColumn<bool>("sent");
    const WireExpect entry = Expecting(4, true, true);    // our number not sent yet
    const WireExpect game = Expecting(4, false, true);    // a game runs
    const WireExpect over = Expecting(4, false, false);   // no game
    QTest::newRow("number shape typed") << u"NUM000"_qs << u"NUM0000"_qs << entry << true;
    QTest::newRow("number shape as the first text") << QString() << u"NUM0000"_qs << entry << true;
    QTest::newRow("number shape pasted after a keystroke") << u"a"_qs << u"abNUM0000"_qs << entry << false;
    QTest::newRow("number shape pasted in the game") << u"a"_qs << u"abNUM0000"_qs << game << true;
    QTest::newRow("announcement shape") << u"a"_qs << u"aCCC1"_qs << entry << true;
    QTest::newRow("TTT inside") << u"a TTT"_qs << u"a TTT b"_qs << game << true;
    QTest::newRow("TTT pasted") << QString() << u"a TTT b"_qs << game << true;
    QTest::newRow("only TTT: merged, it reads as other texts") << u"TT"_qs << u"TTT"_qs << game << false;
    QTest::newRow("guess shape typed") << u"ход NNN123"_qs << u"ход NNN1234"_qs << game << true;
    QTest::newRow("guess shape pasted after a keystroke") << u"х"_qs << u"ходNNN1234"_qs << game << false;
    QTest::newRow("guess shape pasted, words after") << u"х"_qs << u"ход NNN1234 ok"_qs << game << false;
    QTest::newRow("guess shape pasted after the game") << u"х"_qs << u"ходNNN1234"_qs << over << true;
    QTest::newRow("guess shape, letter inside") << u"х"_qs << u"ход NNN12x34"_qs << game << true;
    QTest::newRow("guess shape, three digits") << u"х"_qs << u"хNNN123"_qs << game << true;
    QTest::newRow("tag letters") << QString() << u"NNNNNNCCCTTTNUM"_qs << entry << false;
    const QString filler = QString(1500, u'ж');
    QTest::newRow("long, guess shape pasted inside") << u"ж"_qs << filler + u"NNN1234 "_qs + filler << game << false;
    QTest::newRow("long, typed on after a guess shape")
        << filler + u"NNN1234 "_qs + filler << filler + u"NNN1234 "_qs + filler + u"!"_qs << game << true;
}

// What our sender lets go out reads at the peer as that chat and nothing else: whole, merged
// with the text before it, or cut anywhere; what it holds back would have been read as
// something else, one of those ways.
void WireTest::chatTexts()
{
    QFETCH(QString, previous);
    QFETCH(QString, text);
    QFETCH(WireExpect, peer);
    QFETCH(bool, sent);
    QCOMPARE(WireReceiver::ReadsAsChatOnly(text, previous, QString(), peer), sent);
    const QByteArray before = previous.isNull() ? QByteArray() : WireCodec::Encode(u"TTT"_qs + previous);
    const QByteArray wire = WireCodec::Encode(u"TTT"_qs + text);
    // The peer has shown the previous text; then these arrivals.
    auto reads = [&](const QList<QByteArray>& arrivals) {
        Receipt r;
        r.expect = peer;
        r.answers = false;
        if (!before.isEmpty())
            r.Arrive(before);
        for (const QByteArray& a : arrivals)
            r.Arrive(a);
        return r.game.isEmpty() && r.chat == text;
    };
    QList<QList<QByteArray>> ways{{wire}};
    if (!before.isEmpty())
        ways << QList<QByteArray>{before + wire};
    // Cut anywhere but right before a TTT inside the text: there the peer takes the rest for
    // the next text (and shows it until the next send), as it must for a typing peer.
    for (qsizetype cut = 1; cut < wire.size(); ++cut)
        if (!wire.mid(cut).startsWith("TTT"))
            ways << QList<QByteArray>{wire.left(cut), wire.mid(cut)};
    bool allRight = true;
    for (const auto& way : ways) {
        QList<QByteArray> arrivals = way;
        if (way.size() == 1 && way.first().size() > wire.size()) {
            // Merged with the text before: the peer had shown nothing yet.
            Receipt r;
            r.expect = peer;
            r.answers = false;
            r.Arrive(way.first());
            allRight = allRight && r.game.isEmpty() && r.chat == text;
            continue;
        }
        allRight = allRight && reads(arrivals);
    }
    QCOMPARE(allRight, sent);
}

void WireTest::typedRows_data()
{
    QTest::addColumn<WireExpect>("expect");
    QTest::addColumn<QList<QByteArray>>("sends");   // as the peer sent them, in arrivals
    QTest::addColumn<QString>("chat");              // the received box at the end
    QTest::addColumn<QStringList>("game");
    using L = QList<QByteArray>;
    const WireExpect none = Expecting(4, false, false);
    const WireExpect peerMoves = Expecting(4, false, true);
    QTest::newRow("three texts merged") << none << L{Wire(u"TTTпTTTпрTTTпри"_qs)} << u"при"_qs << QStringList{};
    QTest::newRow("five texts merged") << none << L{"TTThTTTheTTThelTTThellTTThello"} << u"hello"_qs << QStringList{};
    QTest::newRow("text deleted, then a") << none << L{"TTTx", "TTTxy", "TTTTTTa"} << u"a"_qs << QStringList{};
    QTest::newRow("texts and a guess merged")
        << peerMoves << L{"TTTaTTTabNNN3333"} << u"ab"_qs << QStringList{u"G:3333"_qs};
    QTest::newRow("a text cut, the next merged with its end")
        << none << L{Wire(u"TTTпривет, как дел"_qs), Wire(u"TTTпривет, как"_qs), Wire(u" делаTTTпривет, как дела?"_qs)}
        << u"привет, как дела?"_qs << QStringList{};
    QTest::newRow("a chat that holds NNN and digits")
        << peerMoves << L{Wire(u"TTTмой ход NNN24"_qs), Wire(u"TTTмой ход NNN246"_qs), Wire(u"TTTмой ход NNN2468"_qs)}
        << u"мой ход NNN2468"_qs << QStringList{};
    QTest::newRow("a chat that is NNN and digits")
        << peerMoves << L{"TTTNNN44", "TTTNNN444", "TTTNNN4444"} << u"NNN4444"_qs << QStringList{};
    QTest::newRow("a real guess after a chat")
        << peerMoves << L{"TTTab", "TTTabc", "NNN4444"} << u"abc"_qs << QStringList{u"G:4444"_qs};
    QTest::newRow("a chat emptied and a guess")
        << peerMoves << L{"TTTa", "TTTab", "TTTabc", "TTTNNN4444"} << QString() << QStringList{u"G:4444"_qs};
    // Select all and paste: the text emptied, then the paste in segments.
    QString paste;
    while (paste.size() < 600)
        paste += u"вставка из буфера "_qs;
    L pasted{Wire(u"TTTпривет"_qs), "TTTx", "TTT"};
    for (const QByteArray whole = Wire(u"TTT"_qs + paste); pasted.size() < 3 || !whole.endsWith(pasted.last());)
        pasted << whole.mid((pasted.size() - 3) * 200, 200);
    QTest::newRow("a chat emptied, then a long paste") << none << pasted << paste << QStringList{};
    QTest::newRow("a long chat in pieces")
        << none << L{"TTT" + QByteArray(3000, 'w'), QByteArray(3000, 'v'), QByteArray(3000, 'u')}
        << QString(3000, u'w') + QString(3000, u'v') + QString(3000, u'u') << QStringList{};
}

// Each row as the peer sent it, each of its arrivals cut anywhere, and all of it as one
// arrival cut anywhere: the received box ends with the text last typed, and only real moves
// are taken.
void WireTest::typedRows()
{
    QFETCH(WireExpect, expect);
    QFETCH(QList<QByteArray>, sends);
    QFETCH(QString, chat);
    QFETCH(QStringList, game);
    auto check = [&](const QList<QByteArray>& arrivals, const QString& how) {
        Receipt r;
        r.expect = expect;
        r.answers = false;
        for (const QByteArray& a : arrivals)
            r.Arrive(a);
        QVERIFY2(r.chat == chat && r.game == game,
                 qPrintable(how + u": "_qs + r.chat.left(60) + u" / "_qs + r.game.join(u' ')));
    };
    check(sends, u"as sent"_qs);
    for (qsizetype i = 0; i < sends.size(); ++i)
        for (qsizetype cut = 1; cut < sends[i].size(); ++cut) {
            QList<QByteArray> arrivals = sends;
            arrivals[i] = sends[i].mid(cut);
            arrivals.insert(i, sends[i].left(cut));
            check(arrivals, u"arrival "_qs + QString::number(i) + u" cut at "_qs + QString::number(cut));
        }
    const QByteArray all = sends.join();
    check({all}, u"merged"_qs);
    for (qsizetype cut = 1; cut < all.size(); ++cut)
        check({all.left(cut), all.mid(cut)}, u"merged, cut at "_qs + QString::number(cut));
}

namespace {
// A peer that types as a user does and sends its whole text after every edit, and a guess when
// it may move; its sends go through TCP with Nagle's rule (a segment goes out at once when
// nothing is unacknowledged, otherwise everything written meanwhile waits for the
// acknowledgement and goes as one segment of up to 1448 bytes), and the receiving side reads
// whatever has arrived when it is free again. Time runs in a model, in milliseconds.
struct TypingLink {
    QRandomGenerator rng;
    int rtt;
    bool receiverIsServer;

    struct Segment {
        double at;
        QByteArray bytes;
    };
    QList<Segment> inFlight;   // towards the receiver
    QByteArray unsent;
    double ackAt = -1;   // the unacknowledged segment's acknowledgement
    double readerFreeAt = 0;
    double peerMayMoveAt = 1e18;
    Receipt receipt;
    QStringList typed;   // every text the peer sent
    QStringList moves;   // every move the peer sent

    TypingLink(quint32 seed, int roundTrip, bool server) : rng(seed), rtt(roundTrip), receiverIsServer(server)
    {
        receipt.expect = Expecting(4, true, !server);
        receipt.answers = true;
        if (!server)
            peerMayMoveAt = 0;
    }

    void Transmit(double now)
    {
        while (!unsent.isEmpty()) {
            inFlight << Segment{now + rtt / 2.0, unsent.left(1448)};
            unsent.remove(0, 1448);
        }
        ackAt = now + rtt;
    }
    void Write(double now, const QByteArray& bytes)
    {
        Deliver(now);
        unsent += bytes;
        if (ackAt < 0 || ackAt <= now)
            Transmit(now);
    }
    // Everything that reaches the receiver by `now`, read as the reader gets to it.
    void Deliver(double now)
    {
        for (;;) {
            if (ackAt >= 0 && ackAt <= now) {
                const double at = ackAt;
                ackAt = -1;
                if (!unsent.isEmpty())
                    Transmit(at);
            }
            if (inFlight.isEmpty() || inFlight.first().at > now)
                return;
            const double readAt = qMax(inFlight.first().at, readerFreeAt);
            QByteArray arrival;
            while (!inFlight.isEmpty() && inFlight.first().at <= readAt)
                arrival += inFlight.takeFirst().bytes;
            const qsizetype movesBefore = receipt.game.size();
            const bool numberBefore = receipt.expect.numberPossible;
            receipt.Arrive(arrival);
            readerFreeAt = readAt + rng.bounded(0, 20);
            // The receiving side answers a guess at once; the server moves once it has the
            // client's number. The peer learns of it half a round trip later.
            if (receipt.game.size() > movesBefore && receipt.game.last().startsWith(u"G:"))
                peerMayMoveAt = readAt + rtt / 2.0;
            if (receiverIsServer && numberBefore && !receipt.expect.numberPossible) {
                receipt.expect.guessPossible = true;
                peerMayMoveAt = readAt + rtt / 2.0;
            }
        }
    }

    QString Edit(const QString& text)
    {
        // Texts with the tags in them, and the digits and N that make a guess's shape typed
        // one by one. Left out, where the bytes are truly ambiguous: runs of T against a tag,
        // and a paste that makes the shape of a guess (it reads as a chat and that guess).
        static const QStringList pastes{u"привет, как дела?"_qs, u"x TTT y"_qs, u"a TTT b"_qs, u"NNN1x"_qs,
                                        u"счёт 1:0"_qs,          u"NNN12x4"_qs, u"ход NNN"_qs};
        static const QString keys = u"абвгд еёжNxyz0123"_qs;
        const int op = rng.bounded(100);
        const qsizetype caret = rng.bounded(8) ? text.size() : rng.bounded(text.size() + 1);
        QString t = text;
        if (op < 60 || t.isEmpty())
            t.insert(caret, keys[rng.bounded(keys.size())]);
        else if (op < 75)
            t.remove(qMax<qsizetype>(0, caret - 1), caret > 0 ? 1 : 0);
        else if (op < 82) {
            const qsizetype from = rng.bounded(t.size());
            t.remove(from, 1 + rng.bounded(t.size() - from));
        } else if (op < 90)
            t.insert(caret, pastes[rng.bounded(pastes.size())]);
        else if (op < 95)
            t.insert(caret, u"\r\n"_qs);
        else {
            const qsizetype from = rng.bounded(t.size());
            t.replace(from, 1 + rng.bounded(t.size() - from), keys[rng.bounded(keys.size())]);
        }
        return t == text ? t + u'.' : t;
    }

    void Run(int keystrokes)
    {
        double now = 0;
        QString text;
        Write(now, "NUM5678");
        moves << u"N:5678"_qs;
        for (int k = 0; k < keystrokes; ++k) {
            now += rng.bounded(30, 201);
            Deliver(now);
            if (now >= peerMayMoveAt && rng.bounded(4) == 0) {
                const QString guess = QString::number(1000 + rng.bounded(9000));
                peerMayMoveAt = 1e18;
                Write(now, WireCodec::Encode(u"NNN"_qs + guess));
                moves << u"G:"_qs + guess;
                continue;
            }
            text = Edit(text);
            typed << text;
            Write(now, WireCodec::Encode(u"TTT"_qs + text));
        }
        Deliver(1e17);
    }
};
}

void WireTest::typingOverSlowLinks_data()
{
    QTest::addColumn<int>("rtt");
    QTest::addColumn<bool>("server");
    for (int rtt : {10, 80, 200, 300})
        for (bool server : {true, false})
            QTest::newRow(
                qPrintable(QString::number(rtt) + (server ? u" ms, to the server"_qs : u" ms, to the client"_qs)))
                << rtt << server;
}

// What the peer typed, through the model of the link: every move arrives once and in order,
// nothing else is taken for a move, and the box ends with the last text typed. On the way it
// shows texts that were typed (or the first part of one, cut by TCP), but for the rare
// merge the rule cannot tell apart (texts that differ only around a TTT inside them), shown
// until the next arrival.
void WireTest::typingOverSlowLinks()
{
    QFETCH(int, rtt);
    QFETCH(bool, server);
    int merged = 0, shownTexts = 0, untyped = 0;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        TypingLink link(seed * 7919 + quint32(rtt), rtt, server);
        link.Run(300);
        const QString how = u"seed "_qs + QString::number(seed);
        QVERIFY2(link.receipt.game == link.moves,
                 qPrintable(how + u": "_qs + link.receipt.game.join(u' ') + u" / "_qs + link.moves.join(u' ')));
        QVERIFY2(link.receipt.chat == link.typed.last(), qPrintable(how + u": "_qs + link.receipt.chat));
        for (const QString& shown : std::as_const(link.receipt.handedOut)) {
            if (!shown.startsWith(u"T:"))
                continue;
            const QString t = shown.mid(2);
            ++shownTexts;
            untyped +=
                std::none_of(link.typed.begin(), link.typed.end(), [&](const QString& x) { return x.startsWith(t); });
        }
        merged += int(link.typed.size() + link.moves.size()) - int(link.receipt.handedOut.size());
    }
    qInfo("%d texts shown, %d of them never typed; %d sends merged into others", shownTexts, untyped, merged);
    QVERIFY(untyped * 500 <= shownTexts);
    // The model does merge: at these round trips many texts come several to an arrival.
    if (rtt >= 200)
        QVERIFY(merged * 2 > shownTexts);
}

// What the receiver keeps is seen on the heap: each phase feeds 8 MB of text, and a receiver
// that kept it would grow by that much; one that keeps its bound holds at most a chat's
// worth (and the capacity of the strings it has reused).
void WireTest::endlessBytesStayBounded()
{
    const QByteArray junk(qsizetype(64) * 1024, 'x');
    const QByteArray digits(qsizetype(64) * 1024, '7');
    const WireExpect expect = Expecting(4, true, false);
    constexpr qint64 kKeptAtMost = qint64(1) << 20;
    WireReceiver receiver;
    const auto base = HeapInUse();
    for (int i = 0; i < 64; ++i) {
        receiver.Feed(WireCodec::Decode(junk));
        QVERIFY(!receiver.Next(expect));
        QVERIFY(HeapGrewAtMost(base, kKeptAtMost));
    }
    // Only a tail that may begin a tag is kept from the junk.
    receiver.Feed(u"xxNU"_qs);
    QVERIFY(!receiver.Next(expect));
    receiver.Feed(u"M4321"_qs);
    const auto found = receiver.Next(expect);
    QVERIFY(found);
    QCOMPARE(Show(*found), u"N:4321"_qs);
    // A chat text that never ends: shown up to the limit and marked cut, the rest dropped,
    // and a message after it still found.
    receiver.Feed(u"TTT"_qs);
    QVERIFY(receiver.Next(expect));
    std::optional<WireMessage> shown;
    for (int i = 0; i < 64; ++i) {
        receiver.Feed(WireCodec::Decode(i % 2 ? junk : digits));
        while (auto m = receiver.Next(expect))
            shown = m;
        QVERIFY(HeapGrewAtMost(base, kKeptAtMost));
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
    for (int i = 0; i < 64; ++i) {
        receiver.Feed(WireCodec::Decode(digits));
        while (receiver.Next(expect)) {
        }
        QVERIFY(HeapGrewAtMost(base, kKeptAtMost));
    }
}

QTEST_GUILESS_MAIN(WireTest)
#include "wire_test.moc"
