// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// The fields of the game, one plain struct owned by the game session. Numbers of the game
// are digit strings.
struct GameData {
    qint16 LenOfNum = 0;   // N, digits in both hidden numbers (1..8)
    QString MsgLenOfNum;   // status text naming N, shown for a guess of the wrong length
    QString NumAdver;      // the opponent's hidden number
    QString MoveAdver;     // the opponent's latest guess
    qint16 PlacedMe = 0;
    qint16 MisplacedMe = 0;
    qint16 PlacedAdver = 0;
    qint16 MisplacedAdver = 0;
    qint16 MovesMe = 0;
    qint16 MovesAdver = 0;
    // 1-based like the move numbers in the log lines: entry k is the line of the
    // k-th guess, entry 0 is never used.
    QStringList LogMe;
    QStringList LogAdver;
    std::array<quint32, 6> ColorTable{};   // 0x00BBGGRR, top bit set = system colour
    qint16 ValColorMe = 0;
    qint16 ValColorAdver = 0;
    qint32 LocalPortNum = 0;
    QString AppHelpFile;
};
