// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/game_data.h"
#include "rules/game_window.h"

#include <optional>

enum class Opponent { Computer, NetworkPeer };

// One move-log line: guess, placed "б", misplaced "к", move number in parentheses, CR LF.
QString FormatLogLine(const QString& guess, qint16 placed, qint16 misplaced, qint16 moveNumber);

// The turns of the game, the computer opponent and the judging of an exchange,
// working on the game state and on the window only through GameWindow.
class GameRules {
public:
    GameRules(GameData& game, GameWindow& window);

    // Computer opponent.
    void CompNewGame();
    QString CompMove();

    // Turns.
    void SubmitGuess();
    void ShowLogLine(LogBox box, const QString& line);
    void RecordAdverMove(const QString& guess);
    void EvaluateGameEnd(Opponent opponent);
    // EvaluateGameEnd without its box: ends the game if the exchange decides it and returns
    // the box's text, for a caller that must open the box later.
    std::optional<QString> EndOfExchange(Opponent opponent);
    void SendToAdver(const QString& tag, const QString& payload);

private:
    GameData& g;
    GameWindow& w;
};
