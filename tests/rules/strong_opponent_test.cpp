// SPDX-License-Identifier: GPL-3.0-or-later
// The strong computer opponent: its scoring agrees with ScoreMove, every guess could be
// the player's number, and it finds every 4-digit number in few guesses; through
// GameRules it plays whole games and tells the record what happened.
#include "session_view.h"
#include "replayed_picks.h"
#include "rules/game_session.h"
#include "rules/scoring.h"
#include "rules/strong_opponent.h"
#include "strong_games.h"
#include "whole_game_rows.h"

#include <QtTest>

#include <random>

class StrongOpponentTest : public QObject {
    Q_OBJECT
private slots:
    void scoresAsScoreMove();
    void everyFourDigitNumber();
    void gamesThroughRulesOfEveryLength_data();
    void gamesThroughRulesOfEveryLength();
    void contradictoryAnswersStillGiveANumber();
    void strengthCountsFromTheNextGame();
    void recordHearsStartAndEnd_data();
    void recordHearsStartAndEnd();
};

void StrongOpponentTest::scoresAsScoreMove()
{
    std::mt19937 random(26);
    for (int length = 1; length <= 8; ++length) {
        for (int i = 0; i < 3000; ++i) {
            // Few distinct digits, so repeats and misplaced digits are common.
            QString a;
            QString b;
            for (int k = 0; k < length; ++k) {
                a += QChar(u'0' + char16_t(random() % 4));
                b += QChar(u'0' + char16_t(random() % 4));
            }
            qint16 p = 0;
            qint16 m = 0;
            ScoreMove(a, b, p, m);
            int fp = 0;
            int fm = 0;
            FastScore(DigitCode::FromString(a), DigitCode::FromString(b), length, fp, fm);
            if (fp != p || fm != m)
                QFAIL(qPrintable(
                    QStringLiteral("%1 against %2: %3 %4, ScoreMove %5 %6").arg(b, a).arg(fp).arg(fm).arg(p).arg(m)));
        }
    }
}

// All 10 000 games at once (strong_games.h); each guess lies in the set the answers leave.
// Ten guesses are the least any consistent guesser can promise: after any opening, the
// answer 3б 0к leaves 36 numbers that need nine more (bench/strong_opponent_bench).
void StrongOpponentTest::everyFourDigitNumber()
{
    StrongOpponent opponent;
    opponent.NewGame(4);
    TreeGames games;
    PlayTreeGames(opponent, EveryNumber(4), 0, true, games);
    QCOMPARE(games.numbers, 10000);
    QCOMPARE(games.inconsistent, 0);
    QVERIFY2(games.Mean() <= 6.0, qPrintable(QString::number(games.Mean())));
    QVERIFY2(games.maxGuesses <= 10, qPrintable(QString::number(games.maxGuesses)));
}

// Whole games on the user's path: each computer guess N digits long and consistent with
// every answer before it, the number found.
void StrongOpponentTest::gamesThroughRulesOfEveryLength_data()
{
    AddWholeGameRows();
}

void StrongOpponentTest::gamesThroughRulesOfEveryLength()
{
    QFETCH(int, length);
    QFETCH(int, games);
    QFETCH(int, bound);
    std::mt19937 random{unsigned(length)};
    StrongTable table;
    const GameData& game = table.game;
    for (int i = 0; i < games; ++i) {
        const QString own = i == 0 ? QString(length, u'7') : RandomNumber(random, length);
        const QStringList guesses = table.Play(own);
        QVERIFY2(guesses.size() <= bound, qPrintable(own + QStringLiteral(": ") + guesses.join(u' ')));
        QCOMPARE(guesses.last(), own);
        QCOMPARE(game.PlacedAdver, qint16(length));
        QCOMPARE(table.session.Computer().Pool(),
                 QStringLiteral("1234567890"));   // the ordinary computer's pool, untouched
        for (int k = 0; k < guesses.size(); ++k) {
            QCOMPARE(guesses[k].size(), length);
            for (int j = 0; j < k; ++j) {
                qint16 p = 0, m = 0, p2 = 0, m2 = 0;
                ScoreMove(own, guesses[j], p, m);
                ScoreMove(guesses[k], guesses[j], p2, m2);
                if (p != p2 || m != m2)
                    QFAIL(qPrintable(QStringLiteral("%1: guess %2 disagrees with the answer to %3")
                                         .arg(own, guesses[k], guesses[j])));
            }
        }
    }
}

void StrongOpponentTest::contradictoryAnswersStillGiveANumber()
{
    StrongOpponent opponent;
    opponent.NewGame(5);
    opponent.Answer(QStringLiteral("01234"), 5, 0);
    opponent.Answer(QStringLiteral("01234"), 0, 0);
    QCOMPARE(opponent.NextGuess().size(), 5);
    // A length out of range is taken as the nearest one.
    opponent.NewGame(12);
    QCOMPARE(opponent.NextGuess(), StrongOpponent::Opening(8));
}

// The computer of a game is the one chosen when it started; the ordinary one still draws
// its digit on every move and leaves the strong one's games alone.
void StrongOpponentTest::strengthCountsFromTheNextGame()
{
    GameSession session;
    GameData& game = session.Data();
    SessionView window(session);
    session.HideOwnNumber(QStringLiteral("4321"));
    ComputerOpponent& computer = session.Computer();
    game.LenOfNum = 4;
    computer.CompNewGame(session.OwnNumber(), 4);
    computer.SetCompStrength(CompStrength::Strong);
    QCOMPARE(computer.GameStrength(), CompStrength::Ordinary);
    {
        ReplayedPicks picks(computer, QStringLiteral("5"));
        QCOMPARE(computer.CompMove(), QStringLiteral("5555"));
    }
    computer.CompNewGame(session.OwnNumber(), 4);
    QCOMPARE(computer.GameStrength(), CompStrength::Strong);
    QCOMPARE(computer.CompMove(), StrongOpponent::Opening(4));
    computer.SetCompStrength(CompStrength::Ordinary);
    QCOMPARE(computer.GameStrength(), CompStrength::Strong);
}

// What the record is told, in order, for each way a game against the computer ends.
void StrongOpponentTest::recordHearsStartAndEnd_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("computers");
    QTest::addColumn<QStringList>("guesses");
    QTest::addColumn<QStringList>("heard");
    // The ordinary computer with its picks replayed: 303 is found with the fourth guess.
    QTest::newRow("win") << "303"
                         << "305" << QStringList{"123", "305"} << QStringList{"started 3 0 1", "won 3 0 2"};
    QTest::newRow("loss") << "303"
                          << "305" << QStringList{"123", "111", "222", "444"}
                          << QStringList{"started 3 0 1", "lost 3 0 4"};
    QTest::newRow("draw") << "303"
                          << "305" << QStringList{"123", "111", "222", "305"}
                          << QStringList{"started 3 0 1", "drawn 3 0 4"};
    QTest::newRow("wrong length first") << "303"
                                        << "305" << QStringList{"12", "305"}
                                        << QStringList{"started 3 0 1", "won 3 0 1"};
}

void StrongOpponentTest::recordHearsStartAndEnd()
{
    QFETCH(QString, own);
    QFETCH(QString, computers);
    QFETCH(QStringList, guesses);
    QFETCH(QStringList, heard);
    GameSession session;
    GameData& game = session.Data();
    SessionView window(session);
    ComputerOpponent& computer = session.Computer();
    QStringList told;
    QObject::connect(&session, &GameSession::ComputerGame, [&](const ComputerGameEvent& e) {
        static const char* const kinds[] = {"started", "won", "drawn", "lost"};
        told << QStringLiteral("%1 %2 %3 %4")
                    .arg(QLatin1String(kinds[e.kind]))
                    .arg(e.length)
                    .arg(int(e.strength))
                    .arg(e.moves);
        // Told before the box of the game's end opens.
        QVERIFY(window.Messages.isEmpty());
    });
    game.LenOfNum = qint16(own.size());
    session.NewBoard(Opponent::Computer);
    ReplayedPicks picks(computer, computers + QStringLiteral("5309"));
    session.HideOwnNumber(own);   // the computer draws its number
    for (const QString& g : guesses) {
        window.TextSetNum = g;
        window.PressCommandSet();
    }
    QCOMPARE(told, heard);
    QVERIFY(!session.GameUnderWay());
}

QTEST_GUILESS_MAIN(StrongOpponentTest)
#include "strong_opponent_test.moc"
