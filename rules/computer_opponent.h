// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/game_opponent.h"
#include "rules/master_opponent.h"
#include "rules/strong_opponent.h"

#include <QtGlobal>

// Which computer plays: the ordinary one of CompMove, StrongOpponent or MasterOpponent.
enum class CompStrength { Ordinary = 0, Strong = 1, Master = 2 };
// How many there are: the menu, the record and the statistics have a row for each.
constexpr int kCompStrengths = 3;

// A game against the computer, as its record counts it: started by the player's first
// guess, then won, drawn or lost (a game given up has started only).
struct ComputerGameEvent {
    enum Kind { Started, Won, Drawn, Lost } kind;
    qint16 length;          // N
    CompStrength strength;  // the computer of that game
    qint16 moves;           // the player's guesses so far
};

// The computer: draws its number, answers each guess of the player at once with one of its
// own, and judges the exchange.
class ComputerOpponent : public GameOpponent {
public:
    explicit ComputerOpponent(GameSession& session) : s(session) {}

    // The strength chosen counts from the next CompNewGame on.
    void CompNewGame();
    QString CompMove();
    void SetCompStrength(CompStrength strength) { chosenStrength = strength; }
    CompStrength ChosenStrength() const { return chosenStrength; }
    CompStrength GameStrength() const { return gameStrength; }

    void OwnNumberHidden(GameSession&, const QString&) override { CompNewGame(); }
    void GuessMade(GameSession&, const QString&) override {}
    void GuessLogged(GameSession& session) override;

private:
    GameSession& s;
    CompStrength chosenStrength = CompStrength::Ordinary;
    CompStrength gameStrength = CompStrength::Ordinary;
    StrongOpponent strong;
    MasterOpponent master;
};
