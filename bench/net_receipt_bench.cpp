// SPDX-License-Identifier: GPL-3.0-or-later
// Receiving a chat message of 65 500 characters in the real window over the wire: a raw
// loopback server sends it, whole or in pieces, and the window's receipt (the socket, message
// boundaries, decoding, replacing the received box's text, caret to the end, and the
// event-loop turns until the box shows it all) is timed per shape of the text, against a bare
// QPlainTextEdit::setPlainText of the same text into a box of the same size and font. The
// figure is the worst event-loop stall: the longest single piece of work before the window
// can answer again.

#include "bench/chat_shapes.h"
#include "net/wire_codec.h"
#include "tests/net/raw_server_game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The longest of: the work itself, and each turn of the event loop after it until done() and
// three turns in a row found nothing to do.
double WorstStallMs(const std::function<void()>& work, const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    work();
    double worst = double(t.nsecsElapsed()) / 1e6;
    int idle = 0;
    for (int turn = 0; turn < 100000 && (idle < 3 || !done()); ++turn) {
        t.start();
        QApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        idle = ms < 0.05 ? idle + 1 : 0;
    }
    return worst;
}

QString Shown(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The window as the client of a raw server, in a network game, its chat frame shown.
    RawServerGame game;
    if (!game.StartOrSay())
        return 1;
    QTcpSocket* peer = game.peer;
    MultiLineTextBox* box = game.copy.Received();

    QPlainTextEdit bare;
    bare.setReadOnly(true);
    bare.setFont(box->font());
    bare.resize(box->size());
    bare.show();
    QApplication::processEvents();

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::vector<ChatShape> shapes[2] = {ChatShapes(u'а'), ChatShapes(u'б')};
    int failed = 0;
    const auto report = [&](const char* name, const std::vector<double>& ours, const std::vector<double>& base) {
        const double o = Median(ours), b = Median(base);
        std::printf("chat receipt, 65500 characters, %-22s worst stall %6.2f ms against bare setPlainText %7.2f ms, "
                    "ratio %.2f (target: stall <= 50 ms)\n",
                    name, o, b, o / b);
        if (o > 50)
            failed = 2;
    };
    int sent = 0;   // texts alternate, so that each differs from the one before, as a change does
    for (size_t s = 0; s < shapes[0].size(); ++s) {
        for (const int pieces : {1, 4, 45}) {
            if (pieces == 4 && s != 0 && s + 1 != shapes[0].size())
                continue;   // pieces matter for the receiver and for one long paragraph
            if (pieces == 45 && s + 1 != shapes[0].size())
                continue;   // segments of a link with a 1448-byte MSS
            std::vector<double> ours, base;
            for (int i = 0; i < rounds + 2; ++i) {
                const QString& text = shapes[sent++ % 2][s].text;
                const QString shown = Shown(text);
                const QByteArray wire = WireCodec::Encode(u"TTT"_qs + text);
                const double b = WorstStallMs([&] { bare.setPlainText(shown); }, [] { return true; });
                // Each piece sent on its own, the window turning until it has handled it.
                double o = 0;
                const qsizetype step = (wire.size() + pieces - 1) / pieces;
                for (int p = 0; p < pieces; ++p) {
                    const QByteArray piece = wire.mid(p * step, step);
                    peer->write(piece);
                    peer->flush();
                    o = std::max(o, WorstStallMs([] {}, [&] {
                        return p + 1 < pieces || box->toPlainText().size() == shown.size();
                    }));
                }
                if (box->Text() != text || box->toPlainText() != shown || !box->textCursor().atEnd()) {
                    std::fprintf(stderr, "the received box does not hold the %s text sent, caret at the end\n",
                                 shapes[0][s].name);
                    return 1;
                }
                QApplication::processEvents();
                if (box->verticalScrollBar()->value() != box->verticalScrollBar()->maximum()) {
                    std::fprintf(stderr, "after the %s text the scroll bar's thumb stands at %d of %d, not at the end\n",
                                 shapes[0][s].name, box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
                    return 1;
                }
                if (i >= 2) {  // the first rounds warm caches and fonts
                    ours.push_back(o);
                    base.push_back(b);
                }
            }
            const QString name = QString::fromLatin1(shapes[0][s].name)
                + (pieces > 1 ? QStringLiteral(", %1 pieces:").arg(pieces) : QStringLiteral(":"));
            report(qPrintable(name), ours, base);
        }
    }
    return failed;
}
