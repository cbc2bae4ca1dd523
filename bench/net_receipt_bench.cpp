// Receiving one chat message of 65 500 characters (decoding, boundaries, replacing the received
// box's text, caret to the end) against a bare QPlainTextEdit::setPlainText of the same text.

#include "bench/net_bench_window.h"
#include "net/net_play.h"
#include "net/wire_codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double Median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    GameData g;
    BenchChatWindow w;
    GameRules rules(g, w);
    Winsock sock;
    NetPlay net(g, rules, sock, w, w);
    QPlainTextEdit bare;
    bare.setReadOnly(true);
    bare.resize(300, 120);
    bare.show();
    QApplication::processEvents();

    // Two texts in turn, so that every replacement really changes the box.
    const QString texts[2] = {LongChat(u'а'), LongChat(u'б')};
    QByteArray wire[2];
    for (int i = 0; i < 2; ++i)
        wire[i] = WireCodec::Encode(u"TTT"_qs + texts[i]);

    const int rounds = argc > 1 ? std::atoi(argv[1]) : 60;
    std::vector<qint64> bareNs, oursNs;
    QElapsedTimer t;
    for (int i = 0; i < rounds + 4; ++i) {
        t.start();
        bare.setPlainText(texts[i % 2]);
        const qint64 b = t.nsecsElapsed();
        t.start();
        net.Receive(WireCodec::Decode(wire[i % 2]));
        const qint64 o = t.nsecsElapsed();
        if (i >= 4) {  // the first rounds warm caches and fonts
            bareNs.push_back(b);
            oursNs.push_back(o);
        }
        QApplication::processEvents();
    }
    if (w.Adver.toPlainText() != bare.toPlainText()) {
        std::fprintf(stderr, "the received box does not hold the text sent\n");
        return 1;
    }
    const double ratio = Median(oursNs) / Median(bareNs);
    std::printf("chat receipt, 65500 characters: %.2f ms against bare setPlainText %.2f ms, ratio %.2f (target <= 1.5)\n",
                Median(oursNs) / 1e6, Median(bareNs) / 1e6, ratio);
    return ratio <= 1.5 ? 0 : 2;
}
