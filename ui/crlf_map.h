// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <deque>

// Where the CR LF pairs of a text stand. The widget holds each pair as one character, so a
// position converts between the text and the widget by counting the pairs before it: a
// binary search, with no walk over the text. Text added at either end costs its own length.
class CrLfMap {
public:
    void Reset(QStringView text);
    // The caller keeps a pair from being split across the old and the added text.
    void Append(qsizetype oldSize, QStringView added);
    void Prepend(QStringView added);

    // A position inside a pair stands after its line break, as the widget has no place between.
    qsizetype ToWidget(qsizetype position) const;
    qsizetype FromWidget(qsizetype widgetPosition) const;

    qsizetype Pairs() const { return qsizetype(at.size()); }

private:
    qsizetype Pair(qsizetype i) const { return at[size_t(i)] + shift; }

    std::deque<qsizetype> at;   // each pair's CR, less shift, in increasing order
    qsizetype shift = 0;        // grows by what is put in front
};
