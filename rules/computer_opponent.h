// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/game_opponent.h"
#include "rules/master_opponent.h"
#include "rules/strong_opponent.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

// Which computer plays: the ordinary one of CompMove, StrongOpponent or MasterOpponent.
enum class CompStrength { Ordinary = 0, Strong = 1, Master = 2 };
// How many there are: the menu, the record and the statistics have a row for each.
constexpr int kCompStrengths = 3;

// A game against the computer, as its record counts it: started by the player's first
// guess, then won, drawn or lost (a game given up has started only).
struct ComputerGameEvent {
    enum Kind { Started, Won, Drawn, Lost } kind;
    qint16 length;           // N
    CompStrength strength;   // the computer of that game
    qint16 moves;            // the player's guesses so far
};

// The computer: told the player's number, it draws its own; told that a guess of the
// player is logged, it answers at once with one of its own. It says both by its signals.
class ComputerOpponent : public QObject, public GameOpponent {
    Q_OBJECT
public:
    explicit ComputerOpponent(QObject* parent = nullptr) : QObject(parent) {}

    // A new game against this number of this length: the computer draws its own number.
    // The strength chosen counts from here on.
    void CompNewGame(const QString& ownNumber, qint16 length);
    // Its next guess, with what it has learnt from the log so far.
    QString CompMove();
    void SetCompStrength(CompStrength strength) { chosenStrength = strength; }
    CompStrength ChosenStrength() const { return chosenStrength; }
    CompStrength GameStrength() const { return gameStrength; }

    const QString& Pool() const { return digits; }         // the ordinary computer's untried digits
    const QString& LastMove() const { return lastMove; }   // empty before its first guess

    void OwnNumberHidden(const QString& number, qint16 numberLength) override
    {
        CompNewGame(number.trimmed(), numberLength);
    }
    void GuessMade(const QString&) override {}
    void GuessLogged() override { emit Moved(CompMove()); }

signals:
    void NumberDrawn(const QString& number);
    // Its guess: the session logs it and judges the exchange.
    void Moved(const QString& guess);

private:
    CompStrength chosenStrength = CompStrength::Ordinary;
    CompStrength gameStrength = CompStrength::Ordinary;
    StrongOpponent strong;
    MasterOpponent master;
    QString own;         // the player's number, which it scores its own guesses against
    qint16 length = 0;   // N
    QString digits;
    QString lastMove;
};
