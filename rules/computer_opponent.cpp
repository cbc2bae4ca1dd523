// SPDX-License-Identifier: GPL-3.0-or-later
// The computer opponent: tries the ten digits in random order, keeps the digits
// it has found at the front of its guesses, and plays the player's number once
// the found digits fill every place.
#include "rules/computer_opponent.h"
#include "rules/scoring.h"

void ComputerOpponent::CompNewGame(const QString& ownNumber, qint16 numberLength)
{
    own = ownNumber;
    length = numberLength;
    QString number;
    for (qint16 i = 0; i < length; ++i)
        number += QString::number(RandomInt(0, 9));
    digits = QStringLiteral("1234567890");
    lastMove.clear();
    gameStrength = chosenStrength;
    strong.NewGame(length);
    master.NewGame(length);
    emit NumberDrawn(number);
}

QString ComputerOpponent::CompMove()
{
    if (gameStrength != CompStrength::Ordinary) {
        // It learns the answer to its previous guess as the log shows it, and nothing more.
        const bool isStrong = gameStrength == CompStrength::Strong;
        if (!lastMove.isEmpty()) {
            qint16 p = 0;
            qint16 m = 0;
            ScoreMove(own, lastMove, p, m);
            if (isStrong)
                strong.Answer(lastMove, p, m);
            else
                master.Answer(lastMove, p, m);
        }
        lastMove = isStrong ? strong.NextGuess() : master.NextGuess();
        return lastMove;
    }

    // The pick is made on every call, even when the guess ends up not using it.
    // With the pool empty the pick is RandomInt(1, 0) = 1 and names no digit.
    const qint16 k = RandomInt(1, static_cast<qint16>(digits.size()));
    const QString d = (k >= 1 && k <= digits.size()) ? digits.mid(k - 1, 1) : QString();

    const qint16 n = length;
    QString guess;
    if (lastMove.isEmpty()) {
        guess = d.repeated(n);
    } else {
        qint16 p = 0;
        qint16 m = 0;
        // Only the sum matters: the digits found so far, with multiplicity.
        ScoreMove(own, lastMove, p, m);
        const qint16 found = static_cast<qint16>(p + m);
        guess = lastMove.left(found) + d.repeated(n - found);
        if (found == n)
            guess = own;
    }

    if (!d.isEmpty())
        digits.remove(d);
    lastMove = guess;
    return guess;
}
