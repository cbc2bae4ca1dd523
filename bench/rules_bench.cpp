// SPDX-License-Identifier: GPL-3.0-or-later
// The computer opponent against every 4-digit number, whole games through
// GameSession and a fake window, timed against a bare digit-histogram scorer
// doing the same count of scorings in the same run.

#include "rules/game_session.h"
#include "tests/rules/session_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace {

constexpr int kNumbers = 10000;
constexpr int kRounds = 3;

QString fourDigits(int v)
{
    return QString::number(v).rightJustified(4, u'0');
}

struct RulesRun {
    qint64 nsecs = 0;
    long long exchanges = 0;
    std::array<int, 12> gamesByLength{};   // index: the computer's guesses in that game
    int maxGuesses = 0;
    int wrongLength = 0;
};

// The player guesses a number that never matches, so every game runs until the computer finds it.
RulesRun playEveryNumber(const QStringList& numbers)
{
    RulesRun run;
    GameSession session;
    GameData& game = session.Data();
    SessionView window(session);
    window.SortLatestOnTop = false;
    QElapsedTimer timer;
    timer.start();
    for (const QString& own : numbers) {
        session.NewBoard(Opponent::Computer);
        game.LenOfNum = 4;
        game.MovesMe = game.MovesAdver = 0;
        window.TextFromMe.clear();
        window.TextFromAdver.clear();
        window.Messages.clear();
        window.StatusHistory.clear();
        session.HideOwnNumber(own);   // the computer draws its number
        QString miss = game.NumAdver;
        for (QChar& c : miss)
            c = QChar(u'0' + (c.digitValue() + 1) % 10);
        while (session.GameUnderWay() && game.MovesAdver <= 11) {
            window.TextSetNum = miss;
            window.PressCommandSet();
            run.wrongLength += game.MoveAdver.size() != 4;
        }
        run.exchanges += game.MovesAdver;
        run.maxGuesses = std::max<int>(run.maxGuesses, game.MovesAdver);
        ++run.gamesByLength[std::min<int>(game.MovesAdver, 11)];
    }
    run.nsecs = timer.nsecsElapsed();
    return run;
}

// Placed by position, placed + misplaced from the digit histograms.
void histogramScore(const QString& secret, const QString& guess, int& placed, int& misplaced)
{
    std::array<int, 10> s{};
    std::array<int, 10> g{};
    placed = 0;
    for (qsizetype i = 0; i < guess.size(); ++i) {
        placed += secret[i] == guess[i];
        ++s[secret[i].unicode() - u'0'];
        ++g[guess[i].unicode() - u'0'];
    }
    int common = 0;
    for (int d = 0; d < 10; ++d)
        common += std::min(s[d], g[d]);
    misplaced = common - placed;
}

// Each exchange scores three guesses: the player's, the computer's, and the
// computer's previous guess again while it plans.
qint64 baseline(const QStringList& numbers, long long scorings, long long& checksum)
{
    QElapsedTimer timer;
    timer.start();
    for (long long k = 0; k < scorings; ++k) {
        int p = 0;
        int m = 0;
        histogramScore(numbers[k % kNumbers], numbers[(k * 7919) % kNumbers], p, m);
        checksum += p * 5 + m;
    }
    return timer.nsecsElapsed();
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // the fake window's boxes run an event loop
    QStringList numbers;
    for (int v = 0; v < kNumbers; ++v)
        numbers << fourDigits(v);

    qint64 bestRules = std::numeric_limits<qint64>::max();
    qint64 bestBase = std::numeric_limits<qint64>::max();
    RulesRun last;
    long long checksum = 0;
    for (int round = 0; round < kRounds; ++round) {
        last = playEveryNumber(numbers);
        bestRules = std::min(bestRules, last.nsecs);
        bestBase = std::min(bestBase, baseline(numbers, last.exchanges * 3, checksum));
    }

    std::printf("rules_bench: computer opponent vs every 4-digit number (%d games, best of %d)\n", kNumbers, kRounds);
    std::printf("  whole games through GameSession: %.1f ms, %lld exchanges\n", bestRules / 1e6, last.exchanges);
    std::printf("  bare histogram scorer, %lld scorings: %.1f ms (checksum %lld)\n", last.exchanges * 3, bestBase / 1e6,
                checksum % 1000);
    std::printf("  ratio rules / baseline: %.1f\n", double(bestRules) / double(std::max<qint64>(bestBase, 1)));
    std::printf("  computer's guesses per number: max %d, mean %.2f\n", last.maxGuesses,
                double(last.exchanges) / kNumbers);
    std::printf("  games by guesses:");
    for (int n = 1; n <= 11; ++n)
        std::printf(" %d:%d", n, last.gamesByLength[n]);
    std::printf("\n");

    const bool ok = last.maxGuesses <= 11 && last.wrongLength == 0;
    if (!ok)
        std::printf("  FAILED: more than 11 guesses or a guess of the wrong length\n");
    return ok ? 0 : 1;
}
