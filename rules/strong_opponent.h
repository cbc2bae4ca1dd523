// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

// A number of the game as its digits and how often each digit occurs: enough to score
// two numbers without touching a string.
struct DigitCode {
    std::array<std::uint8_t, 8> digit{};
    std::array<std::uint8_t, 10> count{};

    static DigitCode FromString(const QString& number);
    QString ToString(int length) const;
};

// The score of guess against secret, as ScoreMove counts it for digit strings: placed by
// position, placed + misplaced the digits both hold, with multiplicity.
inline void FastScore(const DigitCode& secret, const DigitCode& guess, int length, int& placed, int& misplaced)
{
    int p = 0;
    for (int i = 0; i < length; ++i)
        p += secret.digit[i] == guess.digit[i];
    int common = 0;
    for (int d = 0; d < 10; ++d)
        common += secret.count[d] < guess.count[d] ? secret.count[d] : guess.count[d];
    placed = p;
    misplaced = common - p;
}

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

    struct Clue {
        DigitCode guess;
        int placed = 0;
        int common = 0;   // placed + misplaced
    };

private:
    QString FirstGuess() const;

    int n = 0;
    std::vector<Clue> clues;
    Measure measure = Measure::Entropy;
    QString openingOverride;
};
