// SPDX-License-Identifier: GPL-3.0-or-later
// Receiving a chat message of 65 500 characters in the real window over the wire: a raw
// loopback server sends it, whole or in pieces, and the window's receipt (the socket, message
// boundaries, decoding, replacing the received box's text, caret to the end, and the
// event-loop turns until the box shows it all) is timed, against a bare
// QPlainTextEdit::setPlainText of the same text into a box of the same size and font that
// was given the same texts before, its caret then put at the end so that it shows the end
// as the received box does. The figure is the worst event-loop stall: the longest
// single piece of work before the window can answer again.
//
// The texts change shape as a user's do: they run through every ordered pair of shapes (the
// same shape again included, with another last character), so that each arrival meets the
// text of the shape before it in the box; the pieces are sent after a text of each other
// shape. Every arrival counts. `net_receipt_bench N` runs through the pairs N times (3).

#include "bench/chat_shapes.h"
#include "bench/median.h"
#include "net/wire_codec.h"
#include "tests/net/raw_server_game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace {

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

// A walk through every ordered pair (a, b) of n shapes, each once: an Eulerian circuit of the
// complete graph with loops. Returns the shapes in the order sent, the first one repeated at
// the end.
std::vector<int> EveryPair(int n)
{
    std::vector<std::vector<int>> next(n);
    for (int a = 0; a < n; ++a)
        for (int b = n - 1; b >= 0; --b)
            next[a].push_back(b);
    std::vector<int> stack{0}, walk;
    while (!stack.empty()) {
        const int a = stack.back();
        if (next[a].empty()) {
            walk.push_back(a);
            stack.pop_back();
        } else {
            stack.push_back(next[a].back());
            next[a].pop_back();
        }
    }
    std::reverse(walk.begin(), walk.end());
    return walk;
}

struct Samples {
    std::vector<double> ours, bare;
};

}   // namespace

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

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<ChatShape> variants[2] = {ChatShapes(u'а'), ChatShapes(u'б')};
    const int n = int(variants[0].size());
    std::vector<int> used(n, 0);   // each text differs from the one before it, as a change does

    // Keyed by the shape before, the shape sent and the pieces it is sent in.
    std::map<std::tuple<int, int, int>, Samples> samples;
    int before = -1;
    const auto arrive = [&](int s, int pieces) {
        const QString& text = variants[used[s]++ % 2][s].text;
        const QString shown = Shown(text);
        const QByteArray wire = WireCodec::Encode(u"TTT"_qs + text);
        // The bare box shows the end too, as the received box must.
        const double b = WorstStallMs(
            [&] {
                bare.setPlainText(shown);
                bare.moveCursor(QTextCursor::End);
            },
            [] { return true; });
        // Each piece sent on its own, the window turning until it has handled it.
        double o = 0;
        const qsizetype step = (wire.size() + pieces - 1) / pieces;
        for (int p = 0; p < pieces; ++p) {
            peer->write(wire.mid(p * step, step));
            peer->flush();
            o = std::max(o, WorstStallMs([] {}, [&] { return p + 1 < pieces || box->toPlainText() == shown; }));
        }
        if (box->Text() != text || box->toPlainText() != shown || !box->textCursor().atEnd()) {
            std::fprintf(stderr,
                         "after %s: the received box does not hold the %s text sent (%lld pieces), caret at "
                         "the end: text %s, shown %lld of %lld characters, caret %s\n",
                         before < 0 ? "(empty)" : variants[0][before].name, variants[0][s].name, (long long)pieces,
                         box->Text() == text ? "right" : "wrong", (long long)box->toPlainText().size(),
                         (long long)shown.size(), box->textCursor().atEnd() ? "at the end" : "not at the end");
            return false;
        }
        QApplication::processEvents();
        if (box->verticalScrollBar()->value() != box->verticalScrollBar()->maximum()) {
            std::fprintf(stderr, "after the %s text the scroll bar's thumb stands at %d of %d, not at the end\n",
                         variants[0][s].name, box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
            return false;
        }
        Samples& k = samples[{before, s, pieces}];
        k.ours.push_back(o);
        k.bare.push_back(b);
        before = s;
        return true;
    };

    const std::vector<int> walk = EveryPair(n);
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = r == 0 ? 0 : 1; i < walk.size(); ++i)
            if (!arrive(walk[i], 1))
                return 1;
        // Pieces matter for the receiver and for one long paragraph; 45 are the segments of
        // a link with a 1448-byte MSS.
        const int lines = 0, words = n - 1;
        for (const auto& [s, pieces] : {std::pair{lines, 4}, std::pair{words, 4}, std::pair{words, 45}})
            for (int other = 0; other < n; ++other)
                if (other != s && !(arrive(other, 1) && arrive(s, pieces)))
                    return 1;
    }

    const QByteArray platformName = QGuiApplication::platformName().toLatin1();
    const char* platform = platformName.constData();
    int failed = 0;
    double worstOurs = 0;
    std::printf("chat receipt on %s, 65500 characters, worst event-loop stall per arrival "
                "(median and worst of %d or more), against a bare setPlainText of the same text:\n",
                platform, rounds);
    for (const auto& [key, k] : samples) {
        const auto [from, to, pieces] = key;
        const double om = Median(k.ours), bm = Median(k.bare);
        const double ow = *std::max_element(k.ours.begin(), k.ours.end());
        const double bw = *std::max_element(k.bare.begin(), k.bare.end());
        worstOurs = std::max(worstOurs, ow);
        const QString name =
            QStringLiteral("%1 -> %2%3")
                .arg(QLatin1String(from < 0 ? "(empty)" : variants[0][from].name), QLatin1String(variants[0][to].name),
                     pieces > 1 ? QStringLiteral(", %1 pieces").arg(pieces) : QString());
        const bool over = ow > 50, worse = om > bm;
        std::printf("  %-52s %7.2f ms, worst %7.2f | bare %7.2f ms, worst %7.2f | ratio %5.2f%s%s\n", qPrintable(name),
                    om, ow, bm, bw, bm > 0 ? om / bm : 0.0, over ? "  OVER 50 ms" : "",
                    worse ? "  (slower than bare)" : "");
        if (over)
            failed = 2;
    }
    std::printf("chat receipt on %s: worst stall of every arrival %.2f ms (target <= 50 ms, no worse than bare)\n",
                platform, worstOurs);
    return failed;
}
