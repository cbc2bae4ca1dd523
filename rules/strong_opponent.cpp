// SPDX-License-Identifier: GPL-3.0-or-later
// The strong computer opponent: among the numbers that agree with every answer
// (rules/consistent_numbers), the one whose answer is expected to tell the most.
#include "rules/strong_opponent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// At most this many remaining numbers are listed in full; beyond it they are sampled.
constexpr std::size_t kListedAtMost = 20000;
// Search steps allowed for listing, and for all the sampling descents of one move.
constexpr long kListingSteps = 400'000;
constexpr long kSamplingSteps = 600'000;
// Sampled numbers while too many remain to list them.
constexpr std::size_t kDrawnSample = 600;
// Scorings per move for choosing: candidates × numbers they are judged against.
constexpr long kScoringBudget = 600'000;
// Numbers the candidates are judged against, at most.
constexpr std::size_t kJudgedAtMost = 2000;

// Lower is better. The sizes of the groups a guess's answers split the numbers into.
double Cost(const std::array<int, 81>& groups, StrongOpponent::Measure measure)
{
    double squares = 0;
    double information = 0;   // the sum of size * log2(size): the less, the more an answer tells
    int largest = 0;
    int parts = 0;
    for (const int size : groups) {
        if (size == 0)
            continue;
        squares += double(size) * size;
        information += size * std::log2(double(size));
        largest = std::max(largest, size);
        ++parts;
    }
    switch (measure) {
    case StrongOpponent::Measure::ExpectedSize: return squares;
    case StrongOpponent::Measure::WorstCase: return double(largest) * 1e12 + squares;
    case StrongOpponent::Measure::MostParts: return double(100 - parts) * 1e12 + squares;
    case StrongOpponent::Measure::Entropy: break;
    }
    return information;
}

}   // namespace

QString StrongOpponent::Opening(int length)
{
    // Measured over every number of its length (4 digits and fewer) or a sample (more):
    // distinct digits up to five, pairs of digits beyond (see bench/strong_opponent_bench).
    static const char* const openings[] = {"0", "01", "012", "0123", "01234", "001122", "0011223", "00112233"};
    if (length < 1 || length > 8)
        return QString();
    return QString::fromLatin1(openings[length - 1]);
}

void StrongOpponent::NewGame(int length)
{
    n = std::clamp(length, 1, 8);
    clues.clear();
}

void StrongOpponent::Answer(const QString& guess, qint16 placed, qint16 misplaced)
{
    clues.push_back(Clue::Of(guess, placed, misplaced));
}

QString StrongOpponent::FirstGuess() const
{
    return openingOverride.size() == n ? openingOverride : Opening(n);
}

QString StrongOpponent::NextGuess() const
{
    if (clues.empty())
        return FirstGuess();

    AnswerSeededRandom random(clues, n);
    bool complete = false;
    const std::vector<DigitCode> remaining = NumbersLeft(clues, n, random, complete);
    if (remaining.empty()) {
        // Answers that contradict each other (no game gives such): a guess of the right
        // length all the same.
        return FirstGuess();
    }
    return ChooseAmong(remaining, n, random, measure);
}

std::vector<DigitCode> StrongOpponent::NumbersLeft(const std::vector<Clue>& clues, int length,
                                                   AnswerSeededRandom& random, bool& complete)
{
    return ConsistentNumbers(length, clues)
        .ListOrSample(random, kListedAtMost, kListingSteps, kDrawnSample, kSamplingSteps, &complete);
}

QString StrongOpponent::ChooseAmong(const std::vector<DigitCode>& remaining, int n, AnswerSeededRandom& random,
                                    Measure measure)
{
    if (remaining.size() == 1)
        return remaining.front().ToString(n);

    const std::vector<DigitCode> judged = PickSome(remaining, kJudgedAtMost, random);
    const std::size_t candidateCount = std::max<std::size_t>(1, std::size_t(kScoringBudget) / judged.size());
    const std::vector<DigitCode> candidates = PickSome(remaining, candidateCount, random);

    std::array<int, 81> groups{};   // by placed * 9 + misplaced
    double best = std::numeric_limits<double>::max();
    std::size_t bestIndex = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        groups.fill(0);
        for (const DigitCode& secret : judged) {
            int p = 0;
            int m = 0;
            FastScore(secret, candidates[c], n, p, m);
            ++groups[std::size_t(p) * 9 + std::size_t(m)];
        }
        // Equal costs keep the first candidate, so the choice is the same every time.
        const double cost = Cost(groups, measure);
        if (cost < best) {
            best = cost;
            bestIndex = c;
        }
    }
    return candidates[bestIndex].ToString(n);
}
