// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/consistent_numbers.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The strong computer opponent. Every guess is consistent with every answer so far (it
// could be the player's number), and among such numbers it takes the one whose answer is
// expected to tell the most. Where too many numbers remain to look
// at them all, it looks at a sample; the sample is drawn from a generator seeded by the
// answers so far, so the same answers always bring the same guess.
class StrongOpponent {
public:
    // How a guess is judged by the sizes of the groups its possible answers split the
    // remaining numbers into: the sum of their squares (the expected size left), the
    // largest group, the information an answer gives (the entropy of the split), or the
    // number of groups. The game plays Entropy: over every 4-digit number it needs the
    // fewest guesses on average and the fewest games of ten (the bench prints all four).
    enum class Measure { ExpectedSize, WorstCase, Entropy, MostParts };

    void NewGame(int length);
    // The player's answer to a guess of this game.
    void Answer(const QString& guess, qint16 placed, qint16 misplaced);
    // The next guess: the opening for the first, then a number consistent with every answer.
    QString NextGuess() const;

    int Length() const { return n; }
    int Answers() const { return int(clues.size()); }

    // For measuring the choice; the game uses the default.
    void SetMeasure(Measure m) { measure = m; }
    // The first guess of a game of each length; a test or bench may try another.
    static QString Opening(int length);
    void SetOpening(const QString& opening) { openingOverride = opening; }

    // The numbers the answers leave: all of them (complete), or a sample where too many do.
    static std::vector<DigitCode> NumbersLeft(const std::vector<Clue>& clues, int length, AnswerSeededRandom& random,
                                              bool& complete);
    // The guess among remaining (not empty), as NextGuess makes it from NumbersLeft.
    static QString ChooseAmong(const std::vector<DigitCode>& remaining, int length, AnswerSeededRandom& random,
                               Measure measure = Measure::Entropy);

private:
    QString FirstGuess() const;

    int n = 0;
    std::vector<Clue> clues;
    Measure measure = Measure::Entropy;
    QString openingOverride;
};
