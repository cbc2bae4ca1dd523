// SPDX-License-Identifier: GPL-3.0-or-later
// The master computer opponent: a guess among all numbers of the length, judged against
// the numbers the answers leave by the largest group its answers split them into.
#include "rules/master_opponent.h"

#include "rules/strong_opponent.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Numbers a guess is judged against, at most: every guess is judged against all the
// numbers left, so its worst answer is exact.
constexpr std::size_t kJudgedAtMost = 2000;
// Guesses tried in one move, at most, whatever the budget: where few numbers are left,
// more tell little more and cost their bookkeeping.
constexpr std::size_t kGuessesAtMost = 20000;
// Lengths whose every guess is listed (10^5 numbers at most) before the budget cuts them.
constexpr int kListedGuessesUpTo = 5;

// Digits no guess has held so far: the numbers left do not tell them apart, so of two
// guesses that differ only in which of them they use, one is enough.
std::array<bool, 10> UsedDigits(const std::vector<Clue>& clues, int length)
{
    std::array<bool, 10> used{};
    for (const Clue& c : clues)
        for (int i = 0; i < length; ++i)
            used[c.guess.digit[std::size_t(i)]] = true;
    return used;
}

// True where the unused digits of code come in the order of their first use and as the
// lowest unused digits: 0124 and 0125 after 0123 are one guess, and 0124 stands for both.
bool FirstOfItsKind(const DigitCode& code, int length, const std::array<bool, 10>& used)
{
    int nextFresh = 0;
    while (nextFresh < 10 && used[std::size_t(nextFresh)])
        ++nextFresh;
    std::array<bool, 10> seen{};
    for (int i = 0; i < length; ++i) {
        const int d = code.digit[std::size_t(i)];
        if (used[std::size_t(d)] || seen[std::size_t(d)])
            continue;
        if (d != nextFresh)
            return false;
        seen[std::size_t(d)] = true;
        do
            ++nextFresh;
        while (nextFresh < 10 && used[std::size_t(nextFresh)]);
    }
    return true;
}

// Every guess of the length up to the names of unused digits, in order of their digits.
std::vector<DigitCode> EveryDistinctGuess(int length, const std::array<bool, 10>& used)
{
    std::vector<DigitCode> out;
    DigitCode code;
    code.count[0] = std::uint8_t(length);
    for (;;) {
        if (FirstOfItsKind(code, length, used))
            out.push_back(code);
        int i = length - 1;   // the last place counts fastest, as the digits read
        while (i >= 0 && code.digit[std::size_t(i)] == 9) {
            --code.count[9];
            ++code.count[0];
            code.digit[std::size_t(i)] = 0;
            --i;
        }
        if (i < 0)
            return out;
        --code.count[code.digit[std::size_t(i)]];
        ++code.digit[std::size_t(i)];
        ++code.count[code.digit[std::size_t(i)]];
    }
}

// A number near one of the numbers left: a few places changed to random digits. Such a
// guess keeps most of what the answers told and tests the rest.
DigitCode Varied(const DigitCode& from, int length, AnswerSeededRandom& random)
{
    DigitCode code = from;
    const int changes = 1 + int(random.Below(std::size_t(std::max(1, length / 2))));
    for (int k = 0; k < changes; ++k) {
        const std::size_t i = random.Below(std::size_t(length));
        --code.count[code.digit[i]];
        code.digit[i] = std::uint8_t(random.Below(10));
        ++code.count[code.digit[i]];
    }
    return code;
}

// A number laid out for scoring many guesses against it at once: its places and its
// counts of each digit in 16 bytes each. Places past the length hold a padding that
// differs between the two sides, so they never count as placed.
struct PackedCode {
    static constexpr std::uint8_t kSecretPadding = 0xF0;
    static constexpr std::uint8_t kGuessPadding = 0xF1;
    alignas(16) std::array<std::uint8_t, 16> digit;
    alignas(16) std::array<std::uint8_t, 16> count;

    static PackedCode Of(const DigitCode& code, int length, std::uint8_t padding)
    {
        PackedCode p;
        p.digit.fill(padding);
        p.count.fill(0);
        for (int i = 0; i < length; ++i)
            p.digit[std::size_t(i)] = code.digit[std::size_t(i)];
        for (std::size_t d = 0; d < 10; ++d)
            p.count[d] = code.count[d];
        return p;
    }
};

// The group of guess against secret, placed * 9 + misplaced, as FastScore counts them.
inline std::size_t PackedGroup(const PackedCode& secret, const PackedCode& guess)
{
#if defined(__SSE2__)
    const __m128i same = _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(secret.digit.data())),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(guess.digit.data())));
    const int placed = std::popcount(unsigned(_mm_movemask_epi8(same)));
    const __m128i least = _mm_min_epu8(_mm_load_si128(reinterpret_cast<const __m128i*>(secret.count.data())),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(guess.count.data())));
    const __m128i sums = _mm_sad_epu8(least, _mm_setzero_si128());
    const int common = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
    int placed = 0;
    for (std::size_t i = 0; i < 16; ++i)
        placed += secret.digit[i] == guess.digit[i];
    int common = 0;
    for (std::size_t d = 0; d < 10; ++d)
        common += std::min(secret.count[d], guess.count[d]);
#endif
    return std::size_t(placed) * 9 + std::size_t(common - placed);
}

struct Judgement {
    int largest = 0;   // 0 where the largest group does not count
    double cost = 0;   // the guesses still to come, roughly
    bool couldBeIt = false;
};

bool Better(const Judgement& a, const Judgement& b)
{
    if (a.largest != b.largest)
        return a.largest < b.largest;
    if (a.cost < b.cost - 1e-9 || a.cost > b.cost + 1e-9)
        return a.cost < b.cost;
    return a.couldBeIt && !b.couldBeIt;
}

}   // namespace

QString MasterOpponent::Opening(int length)
{
    return StrongOpponent::Opening(length);
}

void MasterOpponent::NewGame(int length)
{
    n = std::clamp(length, 1, 8);
    clues.clear();
}

void MasterOpponent::Answer(const QString& guess, qint16 placed, qint16 misplaced)
{
    clues.push_back(Clue::Of(guess, placed, misplaced));
}

QString MasterOpponent::NextGuess() const
{
    if (clues.empty())
        return Opening(n);

    AnswerSeededRandom random(clues, n);
    bool complete = false;
    const std::vector<DigitCode> remaining = StrongOpponent::NumbersLeft(clues, n, random, complete);
    if (remaining.empty())
        return Opening(n);   // answers that contradict each other: a guess all the same
    if (!complete || remaining.size() > kJudgedAtMost) {
        // Too many numbers left to judge every guess against all of them: a guess among
        // them or a sample of them, as the strong computer makes it. Judged against a
        // sample, a guess that need not agree with the answers fits the sample rather
        // than the numbers, and is no better.
        return StrongOpponent::ChooseAmong(remaining, n, random);
    }
    // Of two numbers, guessing one finds it now or next time: nothing splits them better.
    if (remaining.size() <= 2)
        return remaining.front().ToString(n);

    const std::size_t affordable = std::max<std::size_t>(1, std::size_t(budget) / remaining.size());
    // The numbers left first, so that of two equal guesses one that may win stays ahead.
    std::vector<DigitCode> guesses =
        PickSome(remaining, std::min(remaining.size(), std::min(affordable, kGuessesAtMost) / 2 + 1), random);
    const std::size_t tried = std::min(affordable, kGuessesAtMost);
    const std::size_t others = tried > guesses.size() ? tried - guesses.size() : 0;
    if (n <= kListedGuessesUpTo) {
        const std::vector<DigitCode> every = EveryDistinctGuess(n, UsedDigits(clues, n));
        const std::vector<DigitCode> some = PickSome(every, others, random);
        guesses.insert(guesses.end(), some.begin(), some.end());
    } else {
        for (std::size_t k = 0; k < others; ++k)
            guesses.push_back(Varied(remaining[random.Below(remaining.size())], n, random));
    }

    std::vector<PackedCode> secrets;
    secrets.reserve(remaining.size());
    for (const DigitCode& c : remaining)
        secrets.push_back(PackedCode::Of(c, n, PackedCode::kSecretPadding));
    // size * log2(size) for every size a group can have.
    std::vector<double> bits(remaining.size() + 1, 0.0);
    for (std::size_t size = 2; size < bits.size(); ++size)
        bits[size] = double(size) * std::log2(double(size));

    // The worst group is exact only where every guess is tried; with a sample of guesses
    // near the numbers left, ranking by it costs guesses on average and saves none.
    const bool guarded = rank == Rank::LargestGroup
                         || (rank == Rank::Switching && n <= kListedGuessesUpTo && remaining.size() <= kGuardedAtMost);
    const std::size_t found = std::size_t(n) * 9;   // the group of the number itself
    std::array<int, 81> groups{};                   // by placed * 9 + misplaced
    Judgement best;
    std::size_t bestIndex = 0;
    for (std::size_t g = 0; g < guesses.size(); ++g) {
        groups.fill(0);
        const PackedCode guess = PackedCode::Of(guesses[g], n, PackedCode::kGuessPadding);
        for (const PackedCode& secret : secrets)
            ++groups[PackedGroup(secret, guess)];
        Judgement j;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            const int size = groups[k];
            if (size == 0 || k == found)
                continue;
            j.largest = std::max(j.largest, size);
            // The guesses still to come, roughly: one more for each number not found now,
            // and half a guess for each bit its group leaves open.
            j.cost += size + bits[std::size_t(size)] / 2;
        }
        j.couldBeIt = groups[found] > 0;
        if (!guarded)
            j.largest = 0;
        if (g == 0 || Better(j, best)) {
            best = j;
            bestIndex = g;
        }
    }
    return guesses[bestIndex].ToString(n);
}
