// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/game_record_format.h"

#include <QList>

#include <algorithm>
#include <bitset>
#include <limits>

namespace {

// A plain decimal count: digits only, no sign, within 32 bits.
bool ParseCount(const QByteArray& word, qint32& value)
{
    // The largest accepted count, 2147483647, has ten digits, so a longer word is refused before
    // conversion, even one padded with zeros.
    if (word.isEmpty() || word.size() > 10)
        return false;
    // Checked by hand because toLongLong would also take a sign, as in "+5".
    for (const char c : word) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    const qlonglong v = word.toLongLong(&ok);
    // Ten digits can still be too many: 2147483648 gets this far and is refused. On failure value
    // keeps what it held.
    if (!ok || v > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(v);
    return true;
}

// "games wins draws losses fewest", counts that can stand together.
bool ParseLine(const QByteArray& value, RecordLine& line)
{
    // Each single space separates, so a doubled space yields an empty sixth word and the line is
    // refused.
    const QList<QByteArray> words = value.split(' ');
    if (words.size() != 5)
        return false;
    RecordLine r;
    if (!ParseCount(words[0], r.Games) || !ParseCount(words[1], r.Wins) || !ParseCount(words[2], r.Draws)
        || !ParseCount(words[3], r.Losses) || !ParseCount(words[4], r.FewestMoves))
        return false;
    // Outcomes may add up to less than the games, since a started game may have no outcome, and a
    // fewest count stands exactly when there are wins: "5 2 1 1 7" passes, "5 0 1 1 7" does not.
    // The sum is 64-bit because three large counts can overflow 32.
    if (qint64(r.Wins) + r.Draws + r.Losses > r.Games || (r.Wins == 0) != (r.FewestMoves == 0))
        return false;
    line = r;
    return true;
}

}   // namespace

// A game is counted in two calls, Started and then its outcome; the outcome raises Games only
// where the outcomes would otherwise exceed it.
void CountGame(RecordLine& line, RecordEvent event, int moves)
{
    const auto count = [](qint32& v) {
        if (v < std::numeric_limits<qint32>::max())
            ++v;
    };
    // The outcomes together never pass the games they are of, which stop at the top.
    const bool roomForOutcome = qint64(line.Wins) + line.Draws + line.Losses < std::numeric_limits<qint32>::max();
    if (event != RecordEvent::Started && !roomForOutcome)
        return;
    switch (event) {
    case RecordEvent::Started: count(line.Games); break;
    case RecordEvent::Won:
        count(line.Wins);
        // Zero stands for no win yet, so a first win in 9 moves replaces it, a later 7 replaces
        // the 9, and an 8 changes nothing.
        if (moves > 0 && (line.FewestMoves == 0 || moves < line.FewestMoves))
            line.FewestMoves = moves;
        break;
    case RecordEvent::Drawn: count(line.Draws); break;
    case RecordEvent::Lost: count(line.Losses); break;
    }
    // A game whose start was not counted (the file replaced meanwhile) still counts, so the
    // row always reads back.
    line.Games = qint32(std::min<qint64>(std::numeric_limits<qint32>::max(),
                                         std::max<qint64>(line.Games, qint64(line.Wins) + line.Draws + line.Losses)));
}

QByteArray FormatGameRecord(const GameRecord& record)
{
    QByteArray text = "[Game]\r\nOpponent=" + QByteArray::number(record.Opponent) + "\r\n";
    // Only false is written; true comes back from GameRecord's default when the key is absent.
    if (!record.RouterPort)
        text += "RouterPort=0\r\n";
    text += "[Record]\r\n";
    for (int length = 1; length <= 8; ++length) {
        for (int opponent = 0; opponent < kRecordOpponents; ++opponent) {
            const RecordLine& r = record.Line(length, opponent);
            if (r == RecordLine())
                continue;
            // A row reads like "4.0=5 2 1 1 7". The parser takes one digit on each side of the
            // dot, so opponent indexes must stay below ten.
            text += QByteArray::number(length) + '.' + QByteArray::number(opponent) + '=' + QByteArray::number(r.Games)
                    + ' ' + QByteArray::number(r.Wins) + ' ' + QByteArray::number(r.Draws) + ' '
                    + QByteArray::number(r.Losses) + ' ' + QByteArray::number(r.FewestMoves) + "\r\n";
        }
    }
    return text;
}

// Parsing goes on past a line it cannot understand and keeps the rest; whole turns false when
// rewriting the record could lose something. Empty input gives the defaults and counts as whole.
GameRecord ParseGameRecord(const QByteArray& bytes, bool* whole)
{
    GameRecord record;
    bool understood = true;
    // Opponent, the record lines, then RouterPort.
    constexpr std::size_t kRouterSlot = 1 + 8 * kRecordOpponents;
    std::bitset<kRouterSlot + 1> seen;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) {
            // Section headers, empty lines
            understood = understood && (line.isEmpty() || line == "[Game]" || line == "[Record]");
            continue;
        }
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        // A key met again overwrites the first, which a rewrite would drop.
        const auto first = [&](std::size_t slot) {
            // The later value wins, but the text no longer counts as whole.
            understood = understood && !seen.test(slot);
            seen.set(slot);
        };
        if (key == "Opponent") {
            first(0);
            const bool known = value.size() == 1 && value[0] >= '0' && value[0] < '0' + kRecordOpponents;
            record.Opponent = known ? value[0] - '0' : 0;
            understood = understood && known;
        } else if (key == "RouterPort") {
            first(kRouterSlot);
            record.RouterPort = value != "0";
            understood = understood && (value == "0" || value == "1");
        } else if (key.size() == 3 && key[0] >= '1' && key[0] <= '8' && key[1] == '.' && key[2] >= '0'
                   && key[2] < '0' + kRecordOpponents) {
            const int length = key[0] - '0';
            const int opponent = key[2] - '0';
            first(std::size_t(1 + (length - 1) * kRecordOpponents + opponent));
            RecordLine& r = record.Line(length, opponent);
            if (!ParseLine(value, r)) {
                // ParseLine leaves the row alone on failure, so an earlier line with the same key
                // could still fill it; the reset clears that too.
                r = RecordLine();
                understood = false;
            }
        } else {
            understood = false;
        }
    }
    if (whole)
        *whole = understood;
    return record;
}
