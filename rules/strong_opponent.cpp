// SPDX-License-Identifier: GPL-3.0-or-later
// The strong computer opponent: a search over the numbers that agree with every answer,
// which never lists all 10^N numbers. The numbers are built digit by digit, and a branch
// is dropped as soon as some answer can no longer be met (too many or too few placed
// digits, or common digits, for the places left). While few numbers remain they are all
// listed; while many do, random descents of the same search give a sample of them.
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

// splitmix64: small, fast, and seeded from the answers so the choice repeats.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state(seed) {}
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

std::uint64_t SeedOf(const std::vector<StrongOpponent::Clue>& clues, int length)
{
    std::uint64_t h = 1469598103934665603ULL ^ std::uint64_t(length);
    for (const auto& c : clues) {
        for (int i = 0; i < length; ++i)
            h = (h ^ c.guess.digit[i]) * 1099511628211ULL;
        h = (h ^ std::uint64_t(c.placed * 16 + c.common)) * 1099511628211ULL;
    }
    return h;
}

// The numbers that meet every answer, built from the first place on.
class Search {
public:
    Search(int length, const std::vector<StrongOpponent::Clue>& known)
        : n(length), clues(known), placedAt(std::size_t(length + 1) * known.size()),
          commonAt(std::size_t(length + 1) * known.size())
    {
    }

    // In order of their digits, up to limit numbers; false when there were more (or the
    // steps ran out first).
    bool List(std::vector<DigitCode>& out, std::size_t limit, long steps)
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

    // One number, reached by trying the digits of each place in random order.
    bool Draw(Generator& random, DigitCode& found, long& steps)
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

private:
    // False stops the whole search.
    bool Visit(int pos, DigitCode& code)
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
                const StrongOpponent::Clue& clue = clues[c];
                const int placed = placedAt[here + c] + (clue.guess.digit[std::size_t(pos)] == d);
                const int common = commonAt[here + c] + (code.count[d] < clue.guess.count[d]);
                fits = placed <= clue.placed && placed + left >= clue.placed && common <= clue.common
                    && common + left >= clue.common;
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

    int n;
    const std::vector<StrongOpponent::Clue>& clues;
    std::vector<std::uint8_t> placedAt;   // per place, per answer: counts so far
    std::vector<std::uint8_t> commonAt;
    std::vector<DigitCode>* sink = nullptr;
    std::size_t sinkLimit = 0;
    Generator* generator = nullptr;
    long stepsLeft = 0;
};

bool SameCode(const DigitCode& a, const DigitCode& b, int length)
{
    return std::equal(a.digit.begin(), a.digit.begin() + length, b.digit.begin());
}

// k of the items, chosen at random, in their first order.
std::vector<DigitCode> Pick(const std::vector<DigitCode>& all, std::size_t k, Generator& random)
{
    if (all.size() <= k)
        return all;
    std::vector<std::size_t> index(all.size());
    std::iota(index.begin(), index.end(), std::size_t(0));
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

} // namespace

DigitCode DigitCode::FromString(const QString& number)
{
    DigitCode code;
    const qsizetype len = std::min<qsizetype>(number.size(), qsizetype(code.digit.size()));
    for (qsizetype i = 0; i < len; ++i) {
        const int d = number[i].digitValue();
        const std::uint8_t v = std::uint8_t(d >= 0 && d <= 9 ? d : 0);
        code.digit[std::size_t(i)] = v;
        ++code.count[v];
    }
    return code;
}

QString DigitCode::ToString(int length) const
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u'0' + digit[std::size_t(i)]);
    return s;
}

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
    Clue clue;
    clue.guess = DigitCode::FromString(guess);
    clue.placed = placed;
    clue.common = placed + misplaced;
    clues.push_back(clue);
}

QString StrongOpponent::FirstGuess() const
{
    return openingOverride.size() == n ? openingOverride : Opening(n);
}

QString StrongOpponent::NextGuess() const
{
    if (clues.empty())
        return FirstGuess();

    Generator random(SeedOf(clues, n));
    Search search(n, clues);
    std::vector<DigitCode> remaining;
    std::vector<DigitCode> firstFound;
    if (search.List(firstFound, kListedAtMost, kListingSteps)) {
        remaining = std::move(firstFound);
    } else {
        // Too many to list: random descents, each giving one number, duplicates dropped.
        long steps = kSamplingSteps;
        DigitCode code;
        while (remaining.size() < kDrawnSample && steps > 0 && search.Draw(random, code, steps)) {
            if (std::none_of(remaining.begin(), remaining.end(),
                             [&](const DigitCode& c) { return SameCode(c, code, n); }))
                remaining.push_back(code);
        }
        // Descents that all ran into dead ends: the numbers the listing met are just as
        // consistent, only less spread.
        if (remaining.empty())
            remaining = std::move(firstFound);
    }
    if (remaining.empty()) {
        // Answers that contradict each other (no game gives such): a guess of the right
        // length all the same.
        return FirstGuess();
    }
    if (remaining.size() == 1)
        return remaining.front().ToString(n);

    const std::vector<DigitCode> judged = Pick(remaining, kJudgedAtMost, random);
    const std::size_t candidateCount =
        std::max<std::size_t>(1, std::size_t(kScoringBudget) / judged.size());
    const std::vector<DigitCode> candidates = Pick(remaining, candidateCount, random);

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
