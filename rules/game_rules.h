// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/game_data.h"
#include "rules/game_window.h"
#include "rules/strong_opponent.h"

#include <functional>
#include <optional>

enum class Opponent { Computer, NetworkPeer };

// Which computer plays: the ordinary one of CompMove, or StrongOpponent.
enum class CompStrength { Ordinary = 0, Strong = 1 };

// A game against the computer, as its record counts it: started by the player's first
// guess, then won, drawn or lost (a game given up has started only).
struct ComputerGameEvent {
    enum Kind { Started, Won, Drawn, Lost } kind;
    qint16 length;          // N
    CompStrength strength;  // the computer of that game
    qint16 moves;           // the player's guesses so far
};
using ComputerGameListener = std::function<void(const ComputerGameEvent&)>;

// One move-log line: guess, placed "б", misplaced "к", move number in parentheses, CR LF.
QString FormatLogLine(const QString& guess, qint16 placed, qint16 misplaced, qint16 moveNumber);

// The turns of the game, the computer opponent and the judging of an exchange,
// working on the game state and on the window only through GameWindow.
class GameRules {
public:
    GameRules(GameData& game, GameWindow& window);

    // Computer opponent. The strength chosen counts from the next CompNewGame on.
    void CompNewGame();
    QString CompMove();
    void SetCompStrength(CompStrength strength) { chosenStrength = strength; }
    CompStrength ChosenStrength() const { return chosenStrength; }
    CompStrength GameStrength() const { return gameStrength; }
    void SetComputerGameListener(ComputerGameListener listener) { computerGameListener = std::move(listener); }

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
    void TellComputerGame(ComputerGameEvent::Kind kind) const;

    GameData& g;
    GameWindow& w;
    CompStrength chosenStrength = CompStrength::Ordinary;
    CompStrength gameStrength = CompStrength::Ordinary;
    StrongOpponent strong;
    ComputerGameListener computerGameListener;
};
