// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/crlf_map.h"

namespace {

// Records where each CR stands, then turns text positions into widget positions and back by
// subtracting or adding the number of earlier pairs. Reset starts afresh; Append and Prepend
// extend the same ordered list, on which both searches depend.
template <class Each> void ForEachPair(QStringView text, Each each)
{
    for (qsizetype i = text.indexOf(u"\r\n"); i >= 0; i = text.indexOf(u"\r\n", i + 2))
        each(i);
}

}   // namespace

void CrLfMap::Reset(QStringView text)
{
    at.clear();
    shift = 0;
    ForEachPair(text, [this](qsizetype i) { at.push_back(i); });
}

void CrLfMap::Append(qsizetype oldSize, QStringView added)
{
    ForEachPair(added, [&](qsizetype i) { at.push_back(oldSize + i - shift); });
}

void CrLfMap::Prepend(QStringView added)
{
    // Raising shift moves every old pair without touching it: a CR at 1 reads as 5 once four
    // characters stand in front.
    shift += added.size();
    std::deque<qsizetype> front;
    ForEachPair(added, [&](qsizetype i) { front.push_back(i - shift); });
    at.insert(at.begin(), front.begin(), front.end());
}

qsizetype CrLfMap::ToWidget(qsizetype position) const
{
    // Pairs wholly before the position, CR at position - 2 or earlier.
    qsizetype lo = 0, hi = Pairs();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (Pair(mid) < position - 1)
            lo = mid + 1;
        else
            hi = mid;
    }
    return position - lo;
}

qsizetype CrLfMap::FromWidget(qsizetype widgetPosition) const
{
    // Pair i stands at widget position Pair(i) - i, which grows with i.
    qsizetype lo = 0, hi = Pairs();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        // With a CR at 1, widget position 1 stays 1, while 2 becomes 3.
        if (Pair(mid) - mid < widgetPosition)
            lo = mid + 1;
        else
            hi = mid;
    }
    return widgetPosition + lo;
}
