// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/digit_code.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One answer the player gave to a guess of the computer.
struct Clue {
    DigitCode guess;
    int placed = 0;
    int common = 0;   // placed + misplaced

    static Clue Of(const QString& guess, int placed, int misplaced)
    {
        return {DigitCode::FromString(guess), placed, placed + misplaced};
    }
};

// splitmix64: small, fast, and seeded from the answers so a choice repeats.
class AnswerSeededRandom {
public:
    explicit AnswerSeededRandom(std::uint64_t seed) : state(seed) {}
    AnswerSeededRandom(const std::vector<Clue>& clues, int length);
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t bound) { return std::size_t(Next() % bound); }

private:
    std::uint64_t state;
};

// The numbers that meet every answer, without listing all 10^N numbers: they are built
// digit by digit, and a branch is dropped as soon as some answer can no longer be met
// (too many or too few placed digits, or common digits, for the places left).
class ConsistentNumbers {
public:
    ConsistentNumbers(int length, const std::vector<Clue>& clues);

    // In order of their digits, up to limit numbers; false when there were more (or the
    // steps ran out first).
    bool List(std::vector<DigitCode>& out, std::size_t limit, long steps);
    // One number, reached by trying the digits of each place in random order.
    bool Draw(AnswerSeededRandom& random, DigitCode& found, long& steps);

    // Every number the answers leave where at most listedAtMost do; otherwise up to
    // sampleSize distinct ones drawn at random. Empty only for contradictory answers.
    std::vector<DigitCode> ListOrSample(AnswerSeededRandom& random, std::size_t listedAtMost, long listingSteps,
                                        std::size_t sampleSize, long samplingSteps, bool* complete = nullptr);

private:
    bool Visit(int pos, DigitCode& code);

    int n;
    const std::vector<Clue>& clues;
    std::vector<std::uint8_t> placedAt;   // per place, per answer: counts so far
    std::vector<std::uint8_t> commonAt;
    std::vector<DigitCode>* sink = nullptr;
    std::size_t sinkLimit = 0;
    AnswerSeededRandom* generator = nullptr;
    long stepsLeft = 0;
};

// True where every answer holds for number.
bool MeetsEveryClue(const DigitCode& number, const std::vector<Clue>& clues, int length);

// k of the items, chosen at random, in their first order.
std::vector<DigitCode> PickSome(const std::vector<DigitCode>& all, std::size_t k, AnswerSeededRandom& random);
