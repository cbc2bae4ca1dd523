// SPDX-License-Identifier: GPL-3.0-or-later
// The master computer against the strong one, side by side in one run: guesses per
// number over every number of 1 to 4 digits and over fixed-seed samples of 5 to 8, the
// three ways of ranking a guess for 4 digits, and the slowest move of each, against one
// bare scan of every number of the length.
//
//   master_opponent_bench          every number of 1 to 4 digits, samples of 5 to 8
//   master_opponent_bench --full   larger samples

#include "tests/rules/strong_games.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

void Print(const char* who, const TreeGames& g)
{
    std::printf("    %-7s mean %.4f max %2d slowest move %6.2f ms |", who, g.Mean(), g.maxGuesses,
                g.slowestMoveNs / 1e6);
    for (auto it = g.byGuesses.cbegin(); it != g.byGuesses.cend(); ++it)
        std::printf(" %d:%d", it.key(), it.value());
    std::printf("\n");
}

template <class Opponent> TreeGames Games(Opponent opponent, int length, const QStringList& numbers)
{
    opponent.NewGame(length);
    TreeGames games;
    PlayTreeGames(opponent, numbers, 0, false, games);
    return games;
}

QStringList Sample(int length, int count)
{
    std::mt19937 random(unsigned(26 + length));
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers << RandomNumber(random, length);
    return numbers;
}

const char* RankName(MasterOpponent::Rank r)
{
    switch (r) {
    case MasterOpponent::Rank::Switching: return "switching (the game's)";
    case MasterOpponent::Rank::LargestGroup: return "largest group first";
    case MasterOpponent::Rank::CostAlone: return "cost alone";
    }
    return "";
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    bool ok = true;

    std::printf("master_opponent_bench: the master computer beside the strong one, guesses to find a number\n");
    std::printf("  every 4-digit number, by how the master ranks a guess (opening 0123):\n");
    for (const auto r :
         {MasterOpponent::Rank::Switching, MasterOpponent::Rank::LargestGroup, MasterOpponent::Rank::CostAlone}) {
        MasterOpponent master;
        master.SetRank(r);
        const TreeGames g = Games(master, 4, EveryNumber(4));
        std::printf("  %s\n", RankName(r));
        Print("master", g);
    }

    const int samples[] = {0, 0, 0, 0, 0, full ? 3000 : 1000, full ? 3000 : 1500, full ? 1500 : 800, full ? 1000 : 600};
    qint64 slowest = 0;
    for (int n = 1; n <= 8; ++n) {
        const QStringList numbers = n <= 4 ? EveryNumber(n) : Sample(n, samples[n]);
        std::printf("  N=%d, %s%lld numbers:\n", n, n <= 4 ? "every one of " : "a sample of ",
                    (long long)numbers.size());
        const TreeGames strong = Games(StrongOpponent(), n, numbers);
        const TreeGames master = Games(MasterOpponent(), n, numbers);
        Print("strong", strong);
        Print("master", master);
        std::printf("    master / strong: mean %.4f, max %.3f\n", master.Mean() / strong.Mean(),
                    double(master.maxGuesses) / strong.maxGuesses);
        slowest = std::max(slowest, master.slowestMoveNs);
        ok = ok && master.totalGuesses <= strong.totalGuesses && master.maxGuesses <= strong.maxGuesses;
        if (n == 4)
            ok = ok && master.maxGuesses <= 7 && master.Mean() <= 5.7;
    }
    std::printf("  the master's slowest move: %.2f ms (target 50)\n", slowest / 1e6);
    ok = ok && slowest <= 50'000'000;
    if (!ok)
        std::printf("  FAILED: more guesses than the strong computer in mean or maximum, a 4-digit maximum above 7 or "
                    "mean above 5.7, or a move over 50 ms\n");
    return ok ? 0 : 1;
}
