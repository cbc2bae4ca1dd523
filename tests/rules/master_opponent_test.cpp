// SPDX-License-Identifier: GPL-3.0-or-later
// The master computer opponent: every 4-digit number found in seven guesses at most,
// never more guesses than the strong computer for short numbers, and whole games of every
// length through GameSession.
#include "session_view.h"
#include "rules/game_session.h"
#include "rules/master_opponent.h"
#include "rules/scoring.h"
#include "strong_games.h"
#include "whole_game_rows.h"

#include <QtTest>

#include <random>

class MasterOpponentTest : public QObject {
    Q_OBJECT
private slots:
    void everyFourDigitNumber();
    void noWorseThanTheStrongOneForShortNumbers();
    void gamesThroughRulesOfEveryLength_data();
    void gamesThroughRulesOfEveryLength();
    void contradictoryAnswersStillGiveANumber();
};

// All 10 000 games at once (strong_games.h). A guesser held to numbers that agree with
// every answer cannot promise fewer than ten; this one may test any number.
void MasterOpponentTest::everyFourDigitNumber()
{
    MasterOpponent opponent;
    opponent.NewGame(4);
    TreeGames games;
    PlayTreeGames(opponent, EveryNumber(4), 0, false, games);
    QCOMPARE(games.numbers, 10000);
    QVERIFY2(games.maxGuesses <= 7, qPrintable(QString::number(games.maxGuesses)));
    QVERIFY2(games.Mean() <= 5.7, qPrintable(QString::number(games.Mean())));
}

void MasterOpponentTest::noWorseThanTheStrongOneForShortNumbers()
{
    for (int n = 1; n <= 3; ++n) {
        MasterOpponent master;
        master.NewGame(n);
        StrongOpponent strong;
        strong.NewGame(n);
        TreeGames m;
        TreeGames s;
        PlayTreeGames(master, EveryNumber(n), 0, false, m);
        PlayTreeGames(strong, EveryNumber(n), 0, false, s);
        QCOMPARE(m.numbers, s.numbers);
        QVERIFY2(m.totalGuesses <= s.totalGuesses && m.maxGuesses <= s.maxGuesses,
                 qPrintable(QStringLiteral("N=%1: master %2 max %3, strong %4 max %5")
                                .arg(n)
                                .arg(m.Mean())
                                .arg(m.maxGuesses)
                                .arg(s.Mean())
                                .arg(s.maxGuesses)));
    }
}

// Whole games on the user's path: each computer guess N digits long, the number found,
// and within a bound; a guess that cannot be the number is allowed.
void MasterOpponentTest::gamesThroughRulesOfEveryLength_data()
{
    AddWholeGameRows();
}

void MasterOpponentTest::gamesThroughRulesOfEveryLength()
{
    QFETCH(int, length);
    QFETCH(int, games);
    QFETCH(int, bound);
    std::mt19937 random{unsigned(length)};
    StrongTable table(CompStrength::Master);
    const GameData& game = table.game;
    for (int i = 0; i < games; ++i) {
        const QString own = i == 0 ? QString(length, u'7') : RandomNumber(random, length);
        const QStringList guesses = table.Play(own);
        QVERIFY2(guesses.size() <= bound, qPrintable(own + QStringLiteral(": ") + guesses.join(u' ')));
        QCOMPARE(guesses.last(), own);
        QCOMPARE(game.PlacedAdver, qint16(length));
        QCOMPARE(table.session.Computer().GameStrength(), CompStrength::Master);
        for (const QString& g : guesses) {
            QCOMPARE(g.size(), length);
            for (const QChar c : g)
                QVERIFY(c.isDigit());
        }
    }
}

void MasterOpponentTest::contradictoryAnswersStillGiveANumber()
{
    MasterOpponent opponent;
    opponent.NewGame(4);
    opponent.Answer(QStringLiteral("0123"), 4, 0);
    opponent.Answer(QStringLiteral("0123"), 0, 0);
    QCOMPARE(opponent.NextGuess().size(), 4);
    opponent.NewGame(0);   // a length out of range is taken as the nearest one
    QCOMPARE(opponent.NextGuess(), MasterOpponent::Opening(1));
}

QTEST_GUILESS_MAIN(MasterOpponentTest)
#include "master_opponent_test.moc"
