// SPDX-License-Identifier: GPL-3.0-or-later
// Receiving one chat message of 65 500 characters in the real window (decoding, boundaries,
// replacing the received box's text, caret to the end) against a bare
// QPlainTextEdit::setPlainText of the same text into a box of the same size and font.

#include "bench/net_long_chat.h"
#include "net/net_play.h"
#include "net/wire_codec.h"
#include "tests/net/window_copy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    WindowCopy copy(false, FreeLoopbackPort());
    FormMain& form = *copy.form;
    form.SetOuterWidthTwips(9660);
    form.SetFrameVisible(NetFrame::Chat, true);
    // The window's receiving side, driven without a socket.
    GameData g;
    GameRules rules(g, form);
    Winsock sock;
    NetPlay net(g, rules, sock, form, form);

    QPlainTextEdit bare;
    bare.setReadOnly(true);
    bare.setFont(copy.Received()->font());
    bare.resize(copy.Received()->size());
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
    if (copy.Received()->toPlainText() != bare.toPlainText() || !copy.Received()->textCursor().atEnd()) {
        std::fprintf(stderr, "the received box does not hold the text sent, caret at the end\n");
        return 1;
    }
    const double ratio = Median(oursNs) / Median(bareNs);
    std::printf("chat receipt, 65500 characters: %.2f ms against bare setPlainText %.2f ms, ratio %.2f (target <= 1.5)\n",
                Median(oursNs) / 1e6, Median(bareNs) / 1e6, ratio);
    return ratio <= 1.5 ? 0 : 2;
}
