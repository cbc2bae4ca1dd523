// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_view.h"
#include "replayed_picks.h"
#include "rules/game_session.h"
#include "rules/scoring.h"

#include <QtTest>

// Plays the computer's side of the game through a real GameSession, first with scripted picks that
// fix every guess, later with real random draws. Qt Test calls the private slots one after another
// and runs workedExamples once for each row that workedExamples_data adds. The playing cases hide
// the player's number, start the computer with CompNewGame and then repeat CompMove, reading the
// pool of digits not yet drawn between the calls. Each slot builds its own session and view, so no
// state passes from one to the next.
class ComputerOpponentTest : public QObject {
    Q_OBJECT
private slots:
    void newGameDrawsNumberAndResetsPool();
    void newGameWithRealDraws();
    void workedExamples_data();
    void workedExamples();
    void findsEveryNumberOfOneToFourDigits();
};

void ComputerOpponentTest::newGameDrawsNumberAndResetsPool()
{
    GameSession session;
    GameData& game = session.Data();
    game.LenOfNum = 3;
    SessionView window(session);
    ComputerOpponent& computer = session.Computer();
    // A first game makes one move, so the pool and the last guess hold its state when
    // the next game starts.
    computer.CompNewGame(QStringLiteral("447"), 3);
    computer.CompMove();
    // A planted value that the new game has to overwrite; 999 cannot be mistaken for the scripted
    // 007.
    game.NumAdver = QStringLiteral("999");
    // Installed only after the first game, so the recorded ranges belong to the second CompNewGame
    // alone: three draws from 0 to 9, one for each digit of the number.
    ReplayedPicks picks(computer, QStringLiteral("007"));
    computer.CompNewGame(QStringLiteral("447"), 3);
    QCOMPARE(game.NumAdver, QStringLiteral("007"));
    QCOMPARE(computer.Pool(), QStringLiteral("1234567890"));
    QVERIFY(computer.LastMove().isEmpty());
    QCOMPARE(picks.ranges, (QList<QPair<qint16, qint16>>(3, {0, 9})));
}

void ComputerOpponentTest::newGameWithRealDraws()
{
    GameSession session;
    GameData& game = session.Data();
    game.LenOfNum = 8;
    SessionView window(session);
    ComputerOpponent& computer = session.Computer();
    QSet<QString> numbers;
    for (int i = 0; i < 20; ++i) {
        computer.CompNewGame(QStringLiteral("12345678"), 8);
        QCOMPARE(game.NumAdver.size(), 8);
        for (QChar c : game.NumAdver)
            QVERIFY(c >= u'0' && c <= u'9');
        QCOMPARE(computer.Pool(), QStringLiteral("1234567890"));
        numbers.insert(game.NumAdver);
    }
    // Tolerates up to four repeats in 20 games. With 100,000,000 possible eight-digit numbers even
    // one repeat is rare, so chance alone practically never fails this.
    QVERIFY2(numbers.size() > 15, "the computer keeps hiding the same numbers");
}

// Each row: the player's number, the picks, and every guess with the pool left after it.
void ComputerOpponentTest::workedExamples_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("picks");
    QTest::addColumn<QStringList>("guesses");
    QTest::addColumn<QStringList>("pools");
    // A pick names the digit taken out of the pool, not a position in it. Here 5 gives 555, 3
    // gives 333, 0 gives 330, and 9 leaves the pool although the fourth guess, 303, does not use
    // it.
    QTest::newRow("303") << "303"
                         << "5309" << QStringList{"555", "333", "330", "303"}
                         << QStringList{"123467890", "12467890", "1246789", "124678"};
    // Ten picks serve eleven guesses: the tenth empties the pool, and the last guess only swaps
    // the digits of 01.
    QTest::newRow("10, eleven guesses") << "10"
                                        << "2345678901"
                                        << QStringList{"22", "33", "44", "55", "66", "77", "88", "99", "00", "01", "10"}
                                        << QStringList{"134567890", "14567890", "1567890", "167890", "17890", "1890",
                                                       "190",       "10",       "1",       "",       ""};
    QTest::newRow("all digits equal") << "777"
                                      << "27" << QStringList{"222", "777"} << QStringList{"134567890", "13456890"};
    QTest::newRow("one digit") << "4"
                               << "924" << QStringList{"9", "2", "4"}
                               << QStringList{"123456780", "13456780", "1356780"};
}

void ComputerOpponentTest::workedExamples()
{
    QFETCH(QString, own);
    QFETCH(QString, picks);
    QFETCH(QStringList, guesses);
    QFETCH(QStringList, pools);
    GameSession session;
    GameData& game = session.Data();
    game.LenOfNum = static_cast<qint16>(own.size());
    SessionView window(session);
    session.HideOwnNumber(own);
    ComputerOpponent& computer = session.Computer();
    computer.CompNewGame(own, game.LenOfNum);
    // Has to follow CompNewGame, whose draws for the computer's own number would otherwise use up
    // the scripted picks.
    ReplayedPicks replay(computer, picks);
    for (int i = 0; i < guesses.size(); ++i) {
        const QString guess = computer.CompMove();
        QCOMPARE(guess, guesses[i]);
        QCOMPARE(computer.Pool(), pools[i]);
        QCOMPARE(computer.LastMove(), guess);
    }
    QVERIFY(replay.exhausted());
    // A pick is drawn on every call, from the pool as it stood before the call.
    QCOMPARE(replay.ranges.size(), guesses.size());
    for (int i = 0; i < guesses.size(); ++i) {
        // For 303 the upper ends are 10, 9, 8 and 7. The eleventh guess for 10 still asks for a
        // draw, with the range 1 to 0.
        const qint16 poolBefore = static_cast<qint16>(i == 0 ? 10 : pools[i - 1].size());
        QCOMPARE(replay.ranges[i], (QPair<qint16, qint16>(1, poolBefore)));
    }
}

// Real draws: every number of 1 to 4 digits is found within 11 guesses (10 for
// one digit), every guess N long, the first one digit repeated and then gone.
void ComputerOpponentTest::findsEveryNumberOfOneToFourDigits()
{
    GameSession session;
    GameData& game = session.Data();
    SessionView window(session);
    ComputerOpponent& computer = session.Computer();
    int games = 0;
    for (qint16 n = 1; n <= 4; ++n) {
        const int limit = n == 1 ? 10 : 11;
        int count = 1;
        for (int i = 0; i < n; ++i)
            count *= 10;
        for (int v = 0; v < count; ++v) {
            // Padding keeps the leading zeros: v = 7 with n = 3 is played as 007.
            session.HideOwnNumber(QString::number(v).rightJustified(n, u'0'));
            game.LenOfNum = n;
            computer.CompNewGame(window.TextMeNum, n);
            int moves = 0;
            QString guess;
            do {
                const qsizetype poolBefore = computer.Pool().size();
                guess = computer.CompMove();
                ++moves;
                // The move limit also stops a search that would never hit the number. The length
                // test makes sure that guess[0] below exists, and an empty pool is excused from
                // shrinking.
                if (guess.size() != n || moves > limit || (poolBefore > 0 && computer.Pool().size() != poolBefore - 1))
                    QFAIL(qPrintable(QStringLiteral("%1: guess %2 (%3) leaves pool %4")
                                         .arg(window.TextMeNum, guess)
                                         .arg(moves)
                                         .arg(computer.Pool())));
                if (moves == 1 && (guess != QString(guess[0]).repeated(n) || computer.Pool().contains(guess[0])))
                    QFAIL(qPrintable(QStringLiteral("%1: first guess %2").arg(window.TextMeNum, guess)));
            } while (guess != window.TextMeNum);
            ++games;
        }
    }
    // 10 + 100 + 1000 + 10000 games, one for each number of each length.
    QCOMPARE(games, 11110);
}

QTEST_GUILESS_MAIN(ComputerOpponentTest)
#include "computer_opponent_test.moc"
