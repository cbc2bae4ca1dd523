// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstddef>

// The text of the record file, apart from any file, so that it can be tested and fuzzed
// on its own.

// The games against the computer of one number length and one opponent.
struct RecordLine {
    qint32 Games = 0;   // started: the player made a guess
    qint32 Wins = 0;
    qint32 Draws = 0;
    qint32 Losses = 0;
    qint32 FewestMoves = 0;   // the player's guesses in the shortest win; 0 before any win
    bool operator==(const RecordLine&) const = default;
};

// The computers a record tells apart: 0 ordinary, 1 strong, 2 master.
constexpr int kRecordOpponents = 3;

// What the game keeps of its own beside the settings file: the opponent chosen and the
// record of games, per length 1..8 and opponent.
struct GameRecord {
    int Opponent = 0;
    bool RouterPort = true;   // the router is asked to forward the hosting port
    std::array<std::array<RecordLine, kRecordOpponents>, 8> Lines{};

    RecordLine& Line(int length, int opponent) { return Lines[std::size_t(length - 1)][std::size_t(opponent)]; }
    const RecordLine& Line(int length, int opponent) const
    {
        return Lines[std::size_t(length - 1)][std::size_t(opponent)];
    }
    bool operator==(const GameRecord&) const = default;
};

// What happens to a game against the computer, as its row counts it: a game counts from
// the player's first guess, so one given up stays in Games without an outcome.
enum class RecordEvent { Started, Won, Drawn, Lost };
// Counts stop at the top of their range; a win may lower FewestMoves to moves.
void CountGame(RecordLine& line, RecordEvent event, int moves);

// The file's text, CR LF lines:
//   [Game]
//   Opponent=1
//   RouterPort=0         only when the player turned the router's forwarding off
//   [Record]
//   4.1=12 7 1 3 5        length.opponent=games wins draws losses fewest
// Lines for lengths without games are left out.
QByteArray FormatGameRecord(const GameRecord& record);
// What a text holds; anything that does not fit is left at its default: a bad opponent
// line gives the ordinary opponent, a bad record line no games of its kind. *whole, when
// given, says whether every line was understood, so that writing the record back loses
// none of the text: only empty lines, the two headers and one line per key may stand.
GameRecord ParseGameRecord(const QByteArray& bytes, bool* whole = nullptr);
