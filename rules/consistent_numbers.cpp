// SPDX-License-Identifier: GPL-3.0-or-later
// A search over the numbers that agree with every answer, which never lists all 10^N
// numbers. While few numbers remain they are all listed; while many do, random descents
// of the same search give a sample of them.
#include "rules/consistent_numbers.h"

#include <algorithm>
#include <numeric>

// The length and then the clues are folded in one after another, so the same clues in the same
// order start the same sequence.
AnswerSeededRandom::AnswerSeededRandom(const std::vector<Clue>& clues, int length)
    : state(1469598103934665603ULL ^ std::uint64_t(length))
{
    for (const auto& c : clues) {
        for (int i = 0; i < length; ++i)
            state = (state ^ c.guess.digit[std::size_t(i)]) * 1099511628211ULL;
        // Both counts go in as one value, distinct while common stays below 16: 2 placed and 3
        // common give 35.
        state = (state ^ std::uint64_t(c.placed * 16 + c.common)) * 1099511628211ULL;
    }
}

// Each table has a row of one count per clue for every prefix length from 0 to N. Row 0, the empty
// prefix, stays zero, since Visit writes only the row after its own.
ConsistentNumbers::ConsistentNumbers(int length, const std::vector<Clue>& known)
    : n(length), clues(known), placedAt(std::size_t(length + 1) * known.size()),
      commonAt(std::size_t(length + 1) * known.size())
{}

// True means out holds every consistent number. On false it holds those met first, at most limit +
// 1: the one past the limit shows that there are too many.
bool ConsistentNumbers::List(std::vector<DigitCode>& out, std::size_t limit, long steps)
{
    out.clear();
    stepsLeft = steps;
    sink = &out;
    sinkLimit = limit;
    generator = nullptr;
    DigitCode code;
    const bool complete = Visit(0, code);
    return complete && stepsLeft > 0;
}

// One descent in shuffled digit order, backing out of dead ends. The steps left go back to the
// caller, so several draws share one budget; found is untouched on false.
bool ConsistentNumbers::Draw(AnswerSeededRandom& random, DigitCode& found, long& steps)
{
    std::vector<DigitCode> one;
    stepsLeft = steps;
    sink = &one;
    sinkLimit = 0;   // stop at the first
    generator = &random;
    DigitCode code;
    Visit(0, code);
    steps = stepsLeft;
    if (one.empty())
        return false;
    found = one.front();
    return true;
}

namespace {

bool SameCode(const DigitCode& a, const DigitCode& b, int length)
{
    return std::equal(a.digit.begin(), a.digit.begin() + length, b.digit.begin());
}

}   // namespace

std::vector<DigitCode> ConsistentNumbers::ListOrSample(AnswerSeededRandom& random, std::size_t listedAtMost,
                                                       long listingSteps, std::size_t sampleSize, long samplingSteps,
                                                       bool* complete)
{
    std::vector<DigitCode> firstFound;
    const bool listed = List(firstFound, listedAtMost, listingSteps);
    if (complete)
        *complete = listed;
    if (listed)
        return firstFound;
    // Too many to list: random descents, each giving one number, duplicates dropped.
    std::vector<DigitCode> drawn;
    long steps = samplingSteps;
    DigitCode code;
    // A repeated number still costs steps, so the loop ends even when fewer than sampleSize
    // distinct numbers exist.
    while (drawn.size() < sampleSize && steps > 0 && Draw(random, code, steps)) {
        if (std::none_of(drawn.begin(), drawn.end(), [&](const DigitCode& c) { return SameCode(c, code, n); }))
            drawn.push_back(code);
    }
    // Descents that all ran into dead ends: the numbers the listing met are just as
    // consistent, only less spread.
    return drawn.empty() ? firstFound : drawn;
}

// False stops the whole search.
bool ConsistentNumbers::Visit(int pos, DigitCode& code)
{
    if (pos == n) {
        sink->push_back(code);
        return sink->size() <= sinkLimit;
    }
    std::array<std::uint8_t, 10> order;
    std::iota(order.begin(), order.end(), std::uint8_t(0));
    if (generator) {
        for (int i = 9; i > 0; --i)
            std::swap(order[std::size_t(i)], order[generator->Below(std::size_t(i) + 1)]);
    }
    const int left = n - pos - 1;
    const std::size_t k = clues.size();
    const std::size_t here = std::size_t(pos) * k;
    const std::size_t next = here + k;
    for (const std::uint8_t d : order) {
        if (--stepsLeft <= 0)
            return false;
        bool fits = true;
        for (std::size_t c = 0; c < k && fits; ++c) {
            const Clue& clue = clues[c];
            const int placed = placedAt[here + c] + (clue.guess.digit[std::size_t(pos)] == d);
            // A digit is common only while the number holds fewer of it than the guess: against
            // 1123 a third 1 adds nothing.
            const int common = commonAt[here + c] + (code.count[d] < clue.guess.count[d]);
            // Each open place adds at most one to either count, so with 1 placed, 1 place left and
            // 3 needed the digit is dropped. At the last place left is 0 and both counts must
            // match exactly, so a finished number needs no further check.
            fits = placed <= clue.placed && placed + left >= clue.placed && common <= clue.common
                   && common + left >= clue.common;
            // The next digit tried overwrites this row, so only code.count has to be undone.
            placedAt[next + c] = std::uint8_t(placed);
            commonAt[next + c] = std::uint8_t(common);
        }
        if (!fits)
            continue;
        code.digit[std::size_t(pos)] = d;
        ++code.count[d];
        const bool go = Visit(pos + 1, code);
        --code.count[d];
        if (!go)
            return false;
    }
    return true;
}

// common includes the placed digits: a clue of 1 placed and 3 common needs p = 1 and m = 2.
bool MeetsEveryClue(const DigitCode& number, const std::vector<Clue>& clues, int length)
{
    for (const Clue& c : clues) {
        int p = 0;
        int m = 0;
        FastScore(number, c.guess, length, p, m);
        if (p != c.placed || p + m != c.common)
            return false;
    }
    return true;
}

// k of the items, chosen at random, in their first order.
std::vector<DigitCode> PickSome(const std::vector<DigitCode>& all, std::size_t k, AnswerSeededRandom& random)
{
    if (all.size() <= k)
        return all;
    std::vector<std::size_t> index(all.size());
    std::iota(index.begin(), index.end(), std::size_t(0));
    // Only the first k slots are shuffled, each taking an index not yet chosen, so none is picked
    // twice.
    for (std::size_t i = 0; i < k; ++i)
        std::swap(index[i], index[i + random.Below(all.size() - i)]);
    index.resize(k);
    std::sort(index.begin(), index.end());
    std::vector<DigitCode> picked;
    picked.reserve(k);
    for (const std::size_t i : index)
        picked.push_back(all[i]);
    return picked;
}
