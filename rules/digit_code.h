// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <cstdint>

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
