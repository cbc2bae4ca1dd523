// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The opponent's move log of the real window as a user meets it: a raw server on loopback
// sends each guess over the wire to the window, its client, which receives it, scores and logs
// it and paints the log box. A line's cost is the process's CPU time from the send until the
// box has painted it (time spent waiting for the socket costs no CPU). The window answers
// every guess with one of its own, typed and entered, outside the timing. Only object names
// and the wire reach the window. No test macros, so the benchmark uses it too.

#include "tests/net/raw_server_game.h"

#include <QTextDocument>
#include <algorithm>
#include <ctime>
#include <vector>

struct LogLineCosts {
    std::vector<double> cpuNs;   // per k asked for: median of the lines around it
    double worstCpuMs = 0;       // the dearest single line
    double totalMs = 0;          // wall time of the whole game, the window's own guesses included
    QString text;                // of TextFromAdver at the end, and as its widget shows it
    QString shown;
    int caret = 0;
    QString expected;
    QString error;   // empty when every line arrived and was painted
};

namespace log_line_cost {

inline qint64 ProcessCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Counts the paints of a box and notes how many there had been at its last change, so that
// "painted since it changed" is one comparison.
class PaintCount : public QObject {
public:
    explicit PaintCount(QPlainTextEdit* counted) : box(counted)
    {
        box->viewport()->installEventFilter(this);
        QObject::connect(box->document(), &QTextDocument::contentsChange, this, [this] { atChange = paints; });
    }
    bool PaintedSinceChange() const { return paints > atChange; }
    int Blocks() const { return box->document()->blockCount(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* box;
    long long paints = 0, atChange = -1;
};

// Guesses made of digits that the other side's number lacks, so that the game never ends:
// the peer's of 0..4 against the window's 5678 (0б 0к), the window's a 1 and three of 5..9
// against the peer's 1234 (1б 0к, which also shows that the peer's number arrived).
inline QString Digits(int k, int count, char zero)
{
    QString s(count, u' ');
    for (int i = count - 1; i >= 0; --i, k /= 5)
        s[i] = QChar(zero + k % 5);
    return s;
}

}   // namespace log_line_cost

// Lines 1 .. `lines` come over the wire; for each k of `ks` (up to lines - 32) the median cost
// of lines k - 32 .. k + 31.
inline LogLineCosts MeasureLogLines(bool latestOnTop, int lines, const std::vector<int>& ks = {})
{
    using namespace log_line_cost;
    constexpr int Around = 32;
    LogLineCosts out;
    RawServerGame game;
    WindowCopy& copy = game.copy;
    copy.Get<QAction>(latestOnTop ? "MnuViewSort1_0" : "MnuViewSort1_1")->trigger();
    out.error = game.Start();
    if (!out.error.isEmpty())
        return out;
    QTcpSocket* peer = game.peer;

    auto* log = copy.Get<MultiLineTextBox>("TextFromAdver");
    auto* own = copy.Get<MultiLineTextBox>("TextFromMe");
    auto* guessBox = copy.Get<QLineEdit>("TextSetNum");
    auto* set = copy.Get<QPushButton>("CommandSet");
    PaintCount logPaints(log), ownPaints(own);
    const int firstBlocks = log->document()->blockCount();
    std::vector<qint64> each(size_t(lines) + 1, 0);
    QElapsedTimer total;
    total.start();
    for (int k = 1; k <= lines; ++k) {
        const QString guess = Digits(k, 4, '0');
        peer->write("NNN" + guess.toLatin1());
        const qint64 cpu = ProcessCpuNs();
        if (!Await([&] { return logPaints.Blocks() >= firstBlocks + k && logPaints.PaintedSinceChange(); })) {
            out.error = QStringLiteral("line %1 was not painted").arg(k);
            return out;
        }
        each[size_t(k)] = ProcessCpuNs() - cpu;
        const QString line = guess + QStringLiteral("  0б  0к  (%1)\r\n").arg(k);
        if (latestOnTop)
            out.expected.prepend(line);
        else
            out.expected.append(line);

        if (!set->isEnabled()) {
            out.error = QStringLiteral("not the window's move after line %1").arg(k);
            return out;
        }
        guessBox->setText(u'1' + Digits(k, 3, '5'));
        set->click();
        if (!Await([&] { return game.peer && peer->bytesAvailable() >= 7 && ownPaints.PaintedSinceChange(); })) {
            out.error = QStringLiteral("the window's guess %1 did not go out").arg(k);
            return out;
        }
        peer->readAll();
    }
    out.totalMs = double(total.nsecsElapsed()) / 1e6;
    const QString firstOwn = own->Text().section(u'\n', latestOnTop ? -2 : 0, latestOnTop ? -2 : 0);
    if (!firstOwn.contains(QStringLiteral("  1б  0к  (1)")))
        out.error =
            QStringLiteral("the window scored its first guess as %1: the peer's number did not count").arg(firstOwn);
    for (const int k : ks) {
        std::vector<qint64> around(each.begin() + (k - Around), each.begin() + (k + Around));
        std::nth_element(around.begin(), around.begin() + Around, around.end());
        out.cpuNs.push_back(double(around[Around]));
    }
    out.worstCpuMs = double(*std::max_element(each.begin(), each.end())) / 1e6;
    out.text = log->Text();
    out.shown = log->toPlainText();
    out.caret = log->SelStart();
    return out;
}
