// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every game of a computer opponent (strong or master) against a set of numbers at once.
// Its guess depends on the answers alone, so the games share their first moves: one guess per distinct
// history, the numbers split by their answer (scored with ScoreMove) and followed down,
// gives for each number the game it would have had on its own.

#include "rules/game_session.h"
#include "rules/scoring.h"
#include "rules/master_opponent.h"
#include "rules/strong_opponent.h"
#include "tests/rules/session_view.h"

#include <QElapsedTimer>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>

struct TreeGames {
    QMap<int, int> byGuesses;   // guesses to find the number → numbers
    long long totalGuesses = 0;
    int numbers = 0;
    int maxGuesses = 0;
    int inconsistent = 0;       // guesses that could not have been the number
    qint64 slowestMoveNs = 0;   // the slowest NextGuess
    double Mean() const { return numbers ? double(totalGuesses) / numbers : 0; }
};

template <class Opponent>
void PlayTreeGames(const Opponent& opponent, const QStringList& numbers, int guessesSoFar,
                   bool numbersAreEveryConsistentOne, TreeGames& out)
{
    QElapsedTimer timer;
    timer.start();
    const QString guess = opponent.NextGuess();
    out.slowestMoveNs = std::max(out.slowestMoveNs, timer.nsecsElapsed());
    // Where the numbers are all those the answers leave, a consistent guess is one of them.
    if (numbersAreEveryConsistentOne && !numbers.contains(guess))
        ++out.inconsistent;
    const int guesses = guessesSoFar + 1;
    QMap<QPair<qint16, qint16>, QStringList> byAnswer;
    for (const QString& number : numbers) {
        qint16 p = 0;
        qint16 m = 0;
        ScoreMove(number, guess, p, m);
        if (p == opponent.Length()) {
            ++out.byGuesses[guesses];
            out.totalGuesses += guesses;
            ++out.numbers;
            out.maxGuesses = std::max(out.maxGuesses, guesses);
        } else if (guesses > 40) {
            // A strategy gone wrong must fail, not recurse for ever.
            out.inconsistent += int(numbers.size());
            return;
        } else {
            byAnswer[{p, m}] << number;
        }
    }
    for (auto it = byAnswer.cbegin(); it != byAnswer.cend(); ++it) {
        Opponent next = opponent;
        next.Answer(guess, it.key().first, it.key().second);
        PlayTreeGames(next, it.value(), guesses, numbersAreEveryConsistentOne, out);
    }
}

// Every number of the length, with leading zeros.
inline QStringList EveryNumber(int length)
{
    int count = 1;
    for (int i = 0; i < length; ++i)
        count *= 10;
    QStringList numbers;
    numbers.reserve(count);
    for (int v = 0; v < count; ++v)
        numbers << QString::number(v).rightJustified(length, u'0');
    return numbers;
}

// One whole game through GameSession, as the window plays it. The player's guesses never
// find the computer's number, so it runs until the computer has found own (40 guesses at
// most). exchange, where given, makes each of the player's guesses (it calls SubmitGuess),
// so a bench can time them. Returns the computer's guesses.
inline QStringList PlayUntilFound(GameSession& session, SessionView& window, const QString& own,
                                  const std::function<void()>& exchange = {})
{
    GameData& game = session.Data();
    session.NewBoard(Opponent::Computer);
    game.LenOfNum = qint16(own.size());
    game.MovesMe = game.MovesAdver = 0;
    window.TextFromMe.clear();
    window.TextFromAdver.clear();
    session.HideOwnNumber(own);   // the computer draws its number
    QString miss = game.NumAdver;
    for (QChar& c : miss)
        c = QChar(u'0' + char16_t((c.digitValue() + 1) % 10));
    QStringList guesses;
    while (session.GameUnderWay() && guesses.size() < 40) {
        window.TextSetNum = miss;
        if (exchange)
            exchange();
        else
            window.PressCommandSet();
        guesses << game.MoveAdver;
    }
    return guesses;
}

// A session with the strong (or another) computer chosen and a fake window, for whole games.
struct StrongTable {
    GameSession session;
    GameData& game = session.Data();
    SessionView window{session};
    explicit StrongTable(CompStrength strength = CompStrength::Strong)
    {
        window.SortLatestOnTop = false;
        session.Computer().SetCompStrength(strength);
    }
    QStringList Play(const QString& own, const std::function<void()>& exchange = {})
    {
        return PlayUntilFound(session, window, own, exchange);
    }
};

// A number of length digits from random.
template <class Random> QString RandomNumber(Random& random, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u'0' + char16_t(random() % 10));
    return s;
}
