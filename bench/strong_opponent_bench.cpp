// SPDX-License-Identifier: GPL-3.0-or-later
// The strong computer opponent: guesses per number for every length, the four ways of
// judging a guess side by side, and the time of each move on the user's path (the
// player's guess and the computer's reply through GameSession) against one bare scan of
// every number of the length, which a move must never need.
//
//   strong_opponent_bench          every number of 1 to 4 digits, a sample of 5 to 8
//   strong_opponent_bench --full   larger samples

#include "tests/rules/strong_games.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

void PrintDistribution(const QMap<int, int>& byGuesses)
{
    for (auto it = byGuesses.cbegin(); it != byGuesses.cend(); ++it)
        std::printf(" %d:%d", it.key(), it.value());
    std::printf("\n");
}

const char* MeasureName(StrongOpponent::Measure m)
{
    switch (m) {
    case StrongOpponent::Measure::ExpectedSize: return "expected size";
    case StrongOpponent::Measure::WorstCase: return "worst case";
    case StrongOpponent::Measure::Entropy: return "entropy (the game's)";
    case StrongOpponent::Measure::MostParts: return "most groups";
    }
    return "";
}

TreeGames EveryGame(int length, StrongOpponent::Measure measure, const QString& opening = QString())
{
    StrongOpponent opponent;
    opponent.NewGame(length);
    opponent.SetMeasure(measure);
    if (!opening.isEmpty())
        opponent.SetOpening(opening);
    TreeGames games;
    PlayTreeGames(opponent, EveryNumber(length), 0, true, games);
    return games;
}

// The fewest guesses a consistent guesser can promise for the numbers left, counted from
// the next one: each number left is tried as the guess, its answers split the rest, the
// worst part decides. Exhaustive, with the sets already solved remembered.
int FewestPromised(const std::vector<DigitCode>& left, int length, std::map<QString, int>& solved)
{
    if (left.size() <= 2)
        return int(left.size());
    QString key;
    for (const DigitCode& c : left)
        key += c.ToString(length);
    if (const auto it = solved.find(key); it != solved.end())
        return it->second;
    int best = int(left.size());   // each consistent guess rules out at least itself
    for (const DigitCode& guess : left) {
        QMap<int, std::vector<DigitCode>> parts;
        for (const DigitCode& s : left) {
            int p = 0;
            int m = 0;
            FastScore(s, guess, length, p, m);
            if (p < length)
                parts[p * 9 + m].push_back(s);
        }
        int worst = 1;
        for (auto it = parts.cbegin(); it != parts.cend() && worst < best; ++it)
            worst = std::max(worst, 1 + FewestPromised(it.value(), length, solved));
        best = std::min(best, worst);
    }
    solved[key] = best;
    return best;
}

struct PathRun {
    QMap<int, int> byGuesses;
    long long guesses = 0;
    int games = 0;
    int maxGuesses = 0;
    std::vector<qint64> moveNs;   // each exchange: the player's guess and the computer's reply
};

// Whole games through GameSession, as the window plays them.
PathRun PlayOnUsersPath(int length, int games, unsigned seed)
{
    std::mt19937 random(seed);
    PathRun run;
    StrongTable table;
    const GameData& game = table.game;
    for (int i = 0; i < games; ++i) {
        table.Play(RandomNumber(random, length), [&] {
            QElapsedTimer t;
            t.start();
            table.window.PressCommandSet();
            run.moveNs.push_back(t.nsecsElapsed());
        });
        ++run.byGuesses[game.MovesAdver];
        run.guesses += game.MovesAdver;
        run.maxGuesses = std::max<int>(run.maxGuesses, game.MovesAdver);
        ++run.games;
    }
    return run;
}

// One guess scored against every number of the length: what one full scan costs.
qint64 BareScan(int length, long long& checksum)
{
    long long count = 1;
    for (int i = 0; i < length; ++i)
        count *= 10;
    DigitCode guess = DigitCode::FromString(QStringLiteral("01234567").left(length));
    QElapsedTimer t;
    t.start();
    DigitCode code;
    code.count[0] = std::uint8_t(length);
    for (long long v = 0; v < count; ++v) {
        int p = 0;
        int m = 0;
        FastScore(code, guess, length, p, m);
        checksum += p + m;
        // The next number, as an odometer of digits.
        for (int i = length - 1; i >= 0; --i) {
            --code.count[code.digit[std::size_t(i)]];
            if (code.digit[std::size_t(i)] < 9) {
                ++code.digit[std::size_t(i)];
                ++code.count[code.digit[std::size_t(i)]];
                break;
            }
            code.digit[std::size_t(i)] = 0;
            ++code.count[0];
        }
    }
    return t.nsecsElapsed();
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    bool ok = true;

    std::printf("strong_opponent_bench: the strong computer, guesses to find a number\n");
    std::printf("  every 4-digit number, by how a guess is judged (opening 0123):\n");
    for (const auto m : {StrongOpponent::Measure::ExpectedSize, StrongOpponent::Measure::WorstCase,
                         StrongOpponent::Measure::Entropy, StrongOpponent::Measure::MostParts}) {
        const TreeGames g = EveryGame(4, m);
        std::printf("    %-21s mean %.4f max %d |", MeasureName(m), g.Mean(), g.maxGuesses);
        PrintDistribution(g.byGuesses);
        ok = ok && g.inconsistent == 0;
    }
    std::printf("  every 4-digit number, by opening (entropy):\n");
    for (const char* opening : {"0000", "0001", "0011", "0012", "0123"}) {
        const TreeGames g = EveryGame(4, StrongOpponent::Measure::Entropy, QString::fromLatin1(opening));
        std::printf("    %s mean %.4f max %d |", opening, g.Mean(), g.maxGuesses);
        PrintDistribution(g.byGuesses);
    }
    std::printf("  the fewest guesses any consistent guesser can promise for 4 digits, by opening\n"
                "  (every opening is one of these up to the order of places and the names of digits):\n");
    for (const char* opening : {"0000", "0001", "0011", "0012", "0123"}) {
        const DigitCode o = DigitCode::FromString(QString::fromLatin1(opening));
        std::vector<DigitCode> left;
        for (const QString& number : EveryNumber(4)) {
            const DigitCode c = DigitCode::FromString(number);
            int p = 0;
            int m = 0;
            FastScore(c, o, 4, p, m);
            if (p == 3 && m == 0)
                left.push_back(c);
        }
        std::map<QString, int> solved;
        const int more = FewestPromised(left, 4, solved);
        std::printf("    %s answered 3б 0к: %zu numbers left, at least %d more guesses, %d in all\n", opening,
                    left.size(), more, 1 + more);
    }

    std::printf("  every number of 1 to 4 digits (the game's opponent):\n");
    qint64 slowestTree = 0;
    for (int n = 1; n <= 4; ++n) {
        const TreeGames g = EveryGame(n, StrongOpponent::Measure::Entropy);
        std::printf("    N=%d: %d numbers, mean %.3f max %d |", n, g.numbers, g.Mean(), g.maxGuesses);
        PrintDistribution(g.byGuesses);
        slowestTree = std::max(slowestTree, g.slowestMoveNs);
        ok = ok && g.inconsistent == 0;
        if (n == 4)
            ok = ok && g.Mean() <= 6.0 && g.maxGuesses <= 10;
    }
    std::printf("    slowest guess among all of them: %.2f ms\n", slowestTree / 1e6);

    std::printf("  whole games on the user's path (GameSession), random numbers from a fixed seed%s:\n",
                full ? " (--full)" : "");
    const int samples[] = {
        0, 10, 100, 1000, full ? 5000 : 1000, full ? 2000 : 600, full ? 1000 : 300, full ? 800 : 200, full ? 500 : 150};
    long long checksum = 0;
    for (int n = 1; n <= 8; ++n) {
        PathRun run = PlayOnUsersPath(n, samples[n], unsigned(26 + n));
        std::sort(run.moveNs.begin(), run.moveNs.end());
        const qint64 slowest = run.moveNs.back();
        const qint64 median = run.moveNs[run.moveNs.size() / 2];
        const qint64 scan = BareScan(n, checksum);
        std::printf("    N=%d: %d games, mean %.3f max %d |", n, run.games, double(run.guesses) / run.games,
                    run.maxGuesses);
        PrintDistribution(run.byGuesses);
        std::printf("         exchange: median %.3f ms, slowest %.2f ms (target 50); one bare scan of all 10^%d "
                    "numbers %.2f ms; slowest / scan %.3f\n",
                    median / 1e6, slowest / 1e6, n, scan / 1e6, double(slowest) / double(std::max<qint64>(scan, 1)));
        ok = ok && slowest <= 50'000'000;
    }
    std::printf("  (checksum %lld)\n", checksum % 1000);
    if (!ok)
        std::printf(
            "  FAILED: an inconsistent guess, a 4-digit mean above 6.0 or a maximum above 10, or a move over 50 ms\n");
    return ok ? 0 : 1;
}
