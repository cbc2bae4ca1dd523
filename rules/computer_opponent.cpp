// SPDX-License-Identifier: GPL-3.0-or-later
// The computer opponent: tries the ten digits in random order, keeps the digits
// it has found at the front of its guesses, and plays the player's number once
// the found digits fill every place.
#include "rules/computer_opponent.h"
#include "rules/game_session.h"
#include "rules/scoring.h"

void ComputerOpponent::CompNewGame()
{
    GameData& g = s.Data();
    g.NumAdver.clear();
    for (qint16 i = 0; i < g.LenOfNum; ++i)
        g.NumAdver += QString::number(RandomInt(0, 9));
    g.CompDigits = QStringLiteral("1234567890");
    g.CompLastMove.clear();
    gameStrength = chosenStrength;
    strong.NewGame(g.LenOfNum);
    master.NewGame(g.LenOfNum);
}

QString ComputerOpponent::CompMove()
{
    GameData& g = s.Data();
    if (gameStrength != CompStrength::Ordinary) {
        // It learns the answer to its previous guess as the log shows it, and nothing more.
        const bool isStrong = gameStrength == CompStrength::Strong;
        if (!g.CompLastMove.isEmpty()) {
            qint16 p = 0;
            qint16 m = 0;
            ScoreMove(s.OwnNumber(), g.CompLastMove, p, m);
            if (isStrong)
                strong.Answer(g.CompLastMove, p, m);
            else
                master.Answer(g.CompLastMove, p, m);
        }
        g.CompLastMove = isStrong ? strong.NextGuess() : master.NextGuess();
        return g.CompLastMove;
    }

    // The pick is made on every call, even when the guess ends up not using it.
    // With the pool empty the pick is RandomInt(1, 0) = 1 and names no digit.
    const qint16 k = RandomInt(1, static_cast<qint16>(g.CompDigits.size()));
    const QString d = (k >= 1 && k <= g.CompDigits.size()) ? g.CompDigits.mid(k - 1, 1) : QString();

    const qint16 n = g.LenOfNum;
    QString guess;
    if (g.CompLastMove.isEmpty()) {
        guess = d.repeated(n);
    } else {
        const QString own = s.OwnNumber();
        qint16 p = 0;
        qint16 m = 0;
        // Only the sum matters: the digits found so far, with multiplicity.
        ScoreMove(own, g.CompLastMove, p, m);
        const qint16 found = static_cast<qint16>(p + m);
        guess = g.CompLastMove.left(found) + d.repeated(n - found);
        if (found == n)
            guess = own;
    }

    if (!d.isEmpty())
        g.CompDigits.remove(d);
    g.CompLastMove = guess;
    return guess;
}

void ComputerOpponent::GuessLogged(GameSession& session)
{
    session.RecordAdverMove(CompMove());
    session.EvaluateGameEnd(Opponent::Computer);
}
