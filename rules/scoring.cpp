// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/scoring.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

void ScoreMove(const QString& secret, const QString& guess, qint16& placed, qint16& misplaced)
{
    placed = 0;
    misplaced = 0;
    // Working copies: used positions are overwritten with two different markers
    // ("*" in the secret, "#" in the guess), so no position is counted twice.
    QString s = secret;
    QString g = guess;
    const qsizetype len = g.size();

    // Placed digits. Positions beyond the end of the secret never match.
    for (qsizetype i = 0; i < len; ++i) {
        if (i < s.size() && s[i] == g[i]) {
            ++placed;
            s[i] = u'*';
            g[i] = u'#';
        }
    }

    // Misplaced digits: the leftmost unused occurrence in the secret, at another position.
    for (qsizetype i = 0; i < len; ++i) {
        const qsizetype p = s.indexOf(g[i]);
        if (p >= 0 && p != i) {
            ++misplaced;
            s[p] = u'*';
        }
    }
}

namespace {

RandomSource& randomSource()
{
    static RandomSource source;
    return source;
}

// splitmix64 whose state also absorbs the timer on every draw: equal timer
// readings still advance the state, so quick successive draws differ.
std::uint64_t nextRandom()
{
    static std::uint64_t state = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    state += static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}   // namespace

qint16 RandomInt(qint16 low, qint16 high)
{
    if (const RandomSource& source = randomSource())
        return source(low, high);

    // 24 random bits give every float in [0, 1) on an even grid.
    const float r = static_cast<float>(nextRandom() >> 40) / 16777216.0f;
    const qint16 n = static_cast<qint16>(high - low + 1);
    const double product = static_cast<double>(static_cast<float>(n)) * static_cast<double>(r);
    return static_cast<qint16>(std::floor(product) + low);
}

void SetRandomSource(RandomSource source)
{
    randomSource() = std::move(source);
}
