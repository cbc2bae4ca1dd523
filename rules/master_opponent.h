// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/consistent_numbers.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <vector>

// The master computer opponent. Its guess may be any number of the length, one that
// cannot be the player's number among them, judged against every number the answers
// leave (see Rank); of equal guesses, one that could be the player's number. While more
// numbers are left than it can judge every guess against, it guesses as the strong
// computer does. Where too many guesses could be tried, it tries a sample drawn from a
// generator seeded by the answers, so the same answers always bring the same guess.
class MasterOpponent {
public:
    // How a guess is ranked by the groups its answers split the numbers left into, each
    // group costing about the guesses it still needs (its size, and half a guess for
    // each bit it leaves open; the number itself, when the guess is it, nothing).
    // Switching: that cost alone while many numbers are left; from kGuardedAtMost
    // numbers on, for numbers of up to five digits, the largest group first and the cost
    // among equals. The game plays Switching: over every 4-digit number it needs seven
    // guesses at most and 5.65 on average; the cost alone needs eight for one number,
    // the largest group alone 0.1 more on average (the bench prints all three).
    enum class Rank { Switching, LargestGroup, CostAlone };
    static constexpr std::size_t kGuardedAtMost = 60;

    void NewGame(int length);
    void Answer(const QString& guess, qint16 placed, qint16 misplaced);
    QString NextGuess() const;

    int Length() const { return n; }
    int Answers() const { return int(clues.size()); }

    static QString Opening(int length);
    // For measuring the choice; the game uses the defaults.
    void SetRank(Rank r) { rank = r; }
    // Scorings one move may spend (guesses tried × numbers they are judged against).
    void SetBudget(long scorings) { budget = scorings; }

private:
    int n = 0;
    std::vector<Clue> clues;
    Rank rank = Rank::Switching;
    long budget = 3'000'000;
};
