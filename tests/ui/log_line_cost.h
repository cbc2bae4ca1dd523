// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cost of the k-th move-log line in the real window: the opponent's guesses go through
// the rules' RecordAdverMove into TextFromAdver, in the order chosen in the View menu, and
// each line is timed alone. No test macros, so the benchmark uses it too.

#include "rules/game_rules.h"
#include "tests/net/window_copy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

struct LogLineCosts {
    std::vector<double> ns;   // per k asked for: median of the lines around it
    double totalMs = 0;       // every line, events handled between slices
    double worstSliceMs = 0;  // the longest slice of lines plus the events after it
    QString text;             // of TextFromAdver at the end
    int caret = 0;
    QString expected;
};

// Lines k - Around .. k + Around - 1 are timed for each k; the last k must leave room up to 32 767.
inline LogLineCosts MeasureLogLines(WindowCopy& copy, bool latestOnTop, const std::vector<int>& ks)
{
    constexpr int Around = 32;
    constexpr int Slice = 256;
    FormMain& form = *copy.form;
    copy.Get<QAction>(latestOnTop ? "MnuViewSort1_0" : "MnuViewSort1_1")->trigger();
    form.SetFrameVisible(NetFrame::Me, true);
    form.SetTextMeNumText(QStringLiteral("1234"));
    form.SetLogText(LogBox::FromAdver, QString());
    GameData g;
    GameRules rules(g, form);

    const int last = ks.back() + Around;
    std::vector<qint64> each(size_t(last) + 1, 0);
    LogLineCosts out;
    QElapsedTimer total, slice, line;
    total.start();
    slice.start();
    for (int k = 1; k <= last; ++k) {
        const QString guess = QString::number(1000 + k % 9000);
        line.start();
        rules.RecordAdverMove(guess);
        each[size_t(k)] = line.nsecsElapsed();
        const QString logLine = g.LogAdver[k];
        if (latestOnTop)
            out.expected.prepend(logLine);
        else
            out.expected.append(logLine);
        if (k % Slice == 0 || k == last) {
            QApplication::processEvents();
            out.worstSliceMs = std::max(out.worstSliceMs, double(slice.nsecsElapsed()) / 1e6);
            slice.start();
        }
    }
    out.totalMs = double(total.nsecsElapsed()) / 1e6;
    for (const int k : ks) {
        std::vector<qint64> around(each.begin() + (k - Around), each.begin() + (k + Around));
        std::nth_element(around.begin(), around.begin() + Around, around.end());
        out.ns.push_back(double(around[Around]));
    }
    auto* box = copy.Get<MultiLineTextBox>("TextFromAdver");
    out.text = box->Text();
    out.caret = box->SelStart();
    return out;
}
