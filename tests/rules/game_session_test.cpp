// SPDX-License-Identifier: GPL-3.0-or-later
#include "session_view.h"
#include "fake_link.h"
#include "net/network_opponent.h"
#include "replayed_picks.h"
#include "rules/game_session.h"

#include <QtTest>
#include <limits>

namespace {

// A game prepared as the start of a game leaves it: numbers hidden, player to move.
struct Table {
    // Members are built in the order they are declared, and each later one takes a reference to an
    // earlier one: the view needs the session, the link needs the view, the peer needs the link
    // and the session. Moving a line up would hand out an object that is not built yet.
    GameSession session;
    GameData& game = session.Data();
    SessionView window{session};
    // The link reads its socket state from the view's fields and writes into the view's Sent list,
    // so a test sets SocketStateValue on the window and finds the outgoing messages there too.
    FakeLink link{window};
    NetworkOpponent peer{link, session};

    // state: 0 no game, 1 against the computer, 2 a network game.
    Table(qint16 state, const QString& own, const QString& adver)
    {
        game.LenOfNum = static_cast<qint16>(own.size());
        // State 0 skips the new board, which leaves the session without a game under way.
        if (state != 0)
            session.NewBoard(state == 1 ? Opponent::Computer : Opponent::NetworkPeer);
        session.HideOwnNumber(own);   // no peer yet to hear of it
        // Attached only after the number is hidden; a peer present earlier would be told of the
        // number and try to send it, which would disturb Sent or the status line.
        session.SetNetworkOpponent(&peer);
        game.MsgLenOfNum = QStringLiteral("В числе должно быть %1 цифры").arg(own.size());
        // Put in directly, without a draw or a message from a peer. A test that wants the computer
        // to draw its number passes an empty string and calls CompNewGame itself.
        game.NumAdver = adver;
        // Entry 0 is an empty placeholder, so move number n is stored at index n and a log without
        // moves has size 1.
        game.LogMe = game.LogAdver = QStringList{QString()};
        // Written to the field itself, so this text does not appear in StatusHistory and tests can
        // compare the history of a guess exactly.
        window.Status = QStringLiteral("Ваш ход");
    }

    // Goes through the entry box and the button of the view instead of calling the session, so the
    // tests cover the whole way of a guess, including the clearing, locking and focusing of the
    // box.
    void guess(const QString& text)
    {
        window.TextSetNum = text;
        window.PressCommandSet();
    }
};

// The number before б counts digits in the right place, the one before к digits that occur
// elsewhere. Against 305 the guess 123 has only its 3 in common, in another place, hence 0 and 1.
const QString kLine1 = QStringLiteral("123  0б  1к  (1)\r\n");
const QString kLine2 = QStringLiteral("305  3б  0к  (2)\r\n");
const QString kAdverLine1 = QStringLiteral("555  0б  0к  (1)\r\n");
// Scored against 303: the first and last 3 are placed, and the middle 3 has no partner left, so it
// does not count as misplaced.
const QString kAdverLine2 = QStringLiteral("333  2б  0к  (2)\r\n");

}   // namespace

class GameSessionTest : public QObject {
    Q_OBJECT
private slots:
    void formatLogLine_data();
    void formatLogLine();
    void wholeGameAgainstComputer_data();
    void wholeGameAgainstComputer();
    void gameEnd_data();
    void gameEnd();
    void noGameChangesNothing();
    void wrongLengthOnlyShowsTheLength_data();
    void wrongLengthOnlyShowsTheLength();
    void networkJudgingByRole_data();
    void networkJudgingByRole();
    void networkGuessWithoutConnection();
    void sendToAdver();
    void movesBeyondTheCounterGoOn();
    void phasesOfAComputerGame();
};

void GameSessionTest::formatLogLine_data()
{
    QTest::addColumn<QString>("guess");
    // The numeric columns are int, and QFETCH has to name the same type as the column; the
    // narrowing to qint16 is therefore done at the call.
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("misplaced");
    QTest::addColumn<int>("move");
    QTest::addColumn<QString>("line");
    QTest::newRow("first") << "123" << 0 << 1 << 1 << kLine1;
    QTest::newRow("eleventh") << "704" << 2 << 1 << 11 << "704  2б  1к  (11)\r\n";
    // An empty guess gets no special treatment: the two separating spaces stay at the front of the
    // line.
    QTest::newRow("empty guess") << "" << 0 << 0 << 3 << "  0б  0к  (3)\r\n";
}

void GameSessionTest::formatLogLine()
{
    QFETCH(QString, guess);
    QFETCH(int, placed);
    QFETCH(int, misplaced);
    QFETCH(int, move);
    QFETCH(QString, line);
    QCOMPARE(
        FormatLogLine(guess, static_cast<qint16>(placed), static_cast<qint16>(misplaced), static_cast<qint16>(move)),
        line);
}

// Player 303, computer 305 drawn from the picks 3, 0, 5; the computer then picks 5 and 3
// (the game ends before its third pick, 0, is needed).
void GameSessionTest::wholeGameAgainstComputer_data()
{
    QTest::addColumn<bool>("latestOnTop");
    QTest::newRow("latest on top") << true;
    QTest::newRow("latest at the bottom") << false;
}

void GameSessionTest::wholeGameAgainstComputer()
{
    QFETCH(bool, latestOnTop);
    Table t(1, QStringLiteral("303"), QString());
    t.window.SortLatestOnTop = latestOnTop;
    // Must be in place before CompNewGame, because the first three picks become the computer's
    // number and only the remaining two steer its guesses 555 and 333.
    ReplayedPicks picks(t.session.Computer(), QStringLiteral("30553"));
    t.session.Computer().CompNewGame(t.session.OwnNumber(), t.game.LenOfNum);
    QCOMPARE(t.game.NumAdver, QStringLiteral("305"));
    // Starts as true so that the check after the game also fails if the message box never opens.
    bool underWayDuringMessage = true;
    t.window.OnMessage = [&](const QString&) { underWayDuringMessage = t.session.GameUnderWay(); };

    t.guess(QStringLiteral("123"));
    QCOMPARE(t.window.TextFromMe, kLine1);
    QCOMPARE(t.window.TextFromAdver, kAdverLine1);
    QCOMPARE(t.window.MoveCounter, QStringLiteral("Ходов: 1 "));
    QCOMPARE(t.window.Status, QStringLiteral("Ваш ход"));
    // One press plays a full round: the turn goes to the computer, which answers at once, and
    // comes back. The final status alone would not show the step between.
    QCOMPARE(t.window.StatusHistory, (QStringList{"Ход соперника", "Ваш ход"}));
    QVERIFY(t.window.CommandSetIsEnabled);
    QVERIFY(t.window.TextSetNum.isEmpty());
    QCOMPARE(t.window.FocusTextSetNumCount, 1);
    QVERIFY(t.window.Messages.isEmpty());
    QVERIFY(t.session.ComputerGameUnderWay());
    // The caret follows the newest line: position 0 when it is on top, otherwise the end of the
    // text, which is 18 after the first line and 36 after the second.
    QCOMPARE(t.window.CaretFromMe, latestOnTop ? 0 : kLine1.size());
    QCOMPARE(t.window.CaretFromAdver, latestOnTop ? 0 : kAdverLine1.size());

    // This guess solves the number, yet the computer still makes its second move before the result
    // is decided. Its 333 places two of three digits, so the result is a win and not a draw.
    t.guess(QStringLiteral("305"));
    const QString me = latestOnTop ? kLine2 + kLine1 : kLine1 + kLine2;
    const QString adver = latestOnTop ? kAdverLine2 + kAdverLine1 : kAdverLine1 + kAdverLine2;
    QCOMPARE(t.window.TextFromMe, me);
    QCOMPARE(t.window.TextFromAdver, adver);
    QCOMPARE(t.window.CaretFromMe, latestOnTop ? 0 : me.size());
    QCOMPARE(t.window.CaretFromAdver, latestOnTop ? 0 : adver.size());
    // The stored logs stay in move order whichever way the text boxes are sorted.
    QCOMPARE(t.game.LogMe, (QStringList{QString(), kLine1, kLine2}));
    QCOMPARE(t.game.LogAdver, (QStringList{QString(), kAdverLine1, kAdverLine2}));
    QCOMPARE(t.window.MoveCounter, QStringLiteral("Ходов: 2 "));
    QCOMPARE(t.window.TextSetNum, QStringLiteral("305"));
    QVERIFY(t.window.TextSetNumLocked);
    QCOMPARE(t.window.Status, QStringLiteral("Вы выиграли!"));
    QCOMPARE(t.window.Messages, QStringList{QStringLiteral("Поздравляю Вас!\r\nВы разгадали число компьютера 305")});
    QVERIFY(!underWayDuringMessage);   // the game is over before the box opens
    QVERIFY(!t.session.GameUnderWay());
    QCOMPARE(t.window.FocusTextSetNumCount, 2);
    QVERIFY(picks.exhausted());
}

void GameSessionTest::gameEnd_data()
{
    QTest::addColumn<bool>("computer");
    QTest::addColumn<int>("placedMe");
    QTest::addColumn<int>("placedAdver");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    // With three-digit numbers, 3 placed means solved. Both sides at 3 is a draw, one side at 3 is
    // a win or a loss, and neither at 3 lets the game go on, which the rows mark with an empty
    // message.
    QTest::newRow("computer, draw")
        << true << 3 << 3 << "Ничья!"
        << "Ничья!\r\nВы разгадали число компьютера 305\r\nКомпьютер разгадал Ваше число 303";
    QTest::newRow("computer, win") << true << 3 << 2 << "Вы выиграли!"
                                   << "Поздравляю Вас!\r\nВы разгадали число компьютера 305";
    QTest::newRow("computer, loss") << true << 1 << 3 << "Вы проиграли!"
                                    << "Вы проиграли!\r\nКомпьютер разгадал Ваше число 303";
    QTest::newRow("computer, goes on") << true << 2 << 2 << "Ваш ход"
                                       << "";
    QTest::newRow("peer, draw") << false << 3 << 3 << "Ничья!"
                                << "Ничья!\r\nВы разгадали число соперника 305\r\nСоперник разгадал Ваше число 303";
    QTest::newRow("peer, win") << false << 3 << 0 << "Вы выиграли!"
                               << "Поздравляю Вас!\r\nВы разгадали число соперника 305";
    QTest::newRow("peer, loss") << false << 0 << 3 << "Вы проиграли!"
                                << "Вы проиграли!\r\nСоперник разгадал Ваше число 303";
    QTest::newRow("peer, goes on") << false << 0 << 0 << "Ваш ход"
                                   << "";
}

void GameSessionTest::gameEnd()
{
    QFETCH(bool, computer);
    QFETCH(int, placedMe);
    QFETCH(int, placedAdver);
    QFETCH(QString, status);
    QFETCH(QString, message);
    const qint16 state = computer ? 1 : 2;
    Table t(state, QStringLiteral("303"), QStringLiteral("305"));
    // The scores are set by hand, so EvaluateGameEnd is tested on its own without playing the
    // moves that would lead to them.
    t.game.PlacedMe = static_cast<qint16>(placedMe);
    t.game.PlacedAdver = static_cast<qint16>(placedAdver);
    t.session.SetMyMove(false);
    // Leftover text that differs from the hidden number, so the checks below can tell a box that
    // was left alone (12) from one that was filled with the answer (305).
    t.window.TextSetNum = QStringLiteral("12");
    // While the box is open the guess box already shows the number and the game is over.
    QString shownBeforeClose;
    // A failing QVERIFY in here returns from the lambda only; the test is still marked as failed,
    // and shownBeforeClose then stays empty.
    t.window.OnMessage = [&](const QString&) {
        QVERIFY(!t.session.GameUnderWay());
        QVERIFY(t.window.TextSetNumLocked);
        shownBeforeClose = t.window.TextSetNum + u'|' + t.window.Status;
    };
    t.session.EvaluateGameEnd(computer ? Opponent::Computer : Opponent::NetworkPeer);

    QCOMPARE(t.window.Status, status);
    // Holds for the rows that go on as well: the turn was given away before the call, and
    // evaluating the result does not hand it back to the player.
    QVERIFY(!t.window.CommandSetIsEnabled);
    if (message.isEmpty()) {
        QVERIFY(t.window.Messages.isEmpty());
        // The state is 1 or 2 here, so this expects a game under way in both cases; the next check
        // tells the network game from the one against the computer.
        QCOMPARE(t.session.GameUnderWay(), state != 0);
        QCOMPARE(t.session.NetworkGameUnderWay(), state == 2);
        QCOMPARE(t.window.TextSetNum, QStringLiteral("12"));
        QVERIFY(!t.window.TextSetNumLocked);
    } else {
        QCOMPARE(t.window.Messages, QStringList{message});
        QCOMPARE(shownBeforeClose, QStringLiteral("305|") + status);
        QVERIFY(!t.session.GameUnderWay());
        QCOMPARE(t.window.TextSetNum, QStringLiteral("305"));
    }
}

void GameSessionTest::noGameChangesNothing()
{
    Table t(0, QStringLiteral("303"), QStringLiteral("305"));
    // The right answer on a connected socket: only the lack of a game is left as a reason for the
    // press to do nothing.
    t.window.TextSetNum = QStringLiteral("305");
    t.window.SocketStateValue = 7;
    // A copy by value, taken before the press. Comparing it as a whole also catches an extra
    // status text, message, send or focus move that a check of single fields might miss.
    const FakeControls before = t.window.controls();
    t.window.PressCommandSet();
    QVERIFY(t.window.controls() == before);
    QCOMPARE(t.game.MovesMe, 0);
    QCOMPARE(t.game.LogMe.size(), 1);
}

void GameSessionTest::wrongLengthOnlyShowsTheLength_data()
{
    QTest::addColumn<int>("gameState");
    QTest::addColumn<QString>("guess");
    QTest::newRow("computer, empty") << 1 << "";
    QTest::newRow("computer, short") << 1 << "30";
    QTest::newRow("network, short") << 2 << "3";
}

void GameSessionTest::wrongLengthOnlyShowsTheLength()
{
    QFETCH(int, gameState);
    QFETCH(QString, guess);
    Table t(static_cast<qint16>(gameState), QStringLiteral("303"), QStringLiteral("305"));
    // Connected, so a short guess that slipped through in the network game would show up in Sent.
    t.window.SocketStateValue = 7;
    t.window.TextSetNum = guess;
    // Starts from the state before the press and adds the only permitted changes: the length hint
    // in the status and its history, and one focus move. The wrong guess itself stays in the box.
    FakeControls expected = t.window.controls();
    expected.Status = t.game.MsgLenOfNum;
    expected.StatusHistory << t.game.MsgLenOfNum;
    expected.FocusTextSetNumCount = 1;
    t.window.PressCommandSet();
    QVERIFY(t.window.controls() == expected);
    QCOMPARE(t.game.MovesMe, 0);
    QCOMPARE(t.game.LogMe.size(), 1);
}

// The server moves first; the client judges after its own guess, the server on receipt.
void GameSessionTest::networkJudgingByRole_data()
{
    QTest::addColumn<bool>("client");
    QTest::newRow("client") << true;
    QTest::newRow("server") << false;
}

void GameSessionTest::networkJudgingByRole()
{
    QFETCH(bool, client);
    Table t(2, QStringLiteral("12"), QStringLiteral("34"));
    t.session.SetClient(client);
    t.window.SocketStateValue = 7;
    if (client)
        t.session.RecordAdverMove(QStringLiteral("21"));   // the server's first guess
    // The same correct guess in both roles. For the client it completes the round and wins at
    // once; for the server the peer still has a reply, so no result may be shown yet.
    t.guess(QStringLiteral("34"));

    // A guess travels as the prefix NNN followed by its digits.
    QCOMPARE(t.window.Sent, QStringList{QStringLiteral("NNN34")});
    QCOMPARE(t.window.TextFromMe, QStringLiteral("34  2б  0к  (1)\r\n"));
    QVERIFY(!t.window.CommandSetIsEnabled);
    QCOMPARE(t.window.FocusTextSetNumCount, 1);
    if (client) {
        QCOMPARE(t.window.TextFromAdver, QStringLiteral("21  0б  2к  (1)\r\n"));
        QCOMPARE(t.window.Messages, QStringList{QStringLiteral("Поздравляю Вас!\r\nВы разгадали число соперника 34")});
        QVERIFY(!t.session.GameUnderWay());
    } else {
        QVERIFY(t.window.Messages.isEmpty());
        QCOMPARE(t.window.Status, QStringLiteral("Ход соперника"));
        QVERIFY(t.session.NetworkGameUnderWay());
        // The client's guess arrives: recorded, numbered in its own log, the counter left alone.
        t.session.RecordAdverMove(QStringLiteral("11"));
        t.session.RecordAdverMove(QStringLiteral("12"));
        // The newest move is on top by default. Against 12, 11 has one digit placed and its second
        // 1 counts for nothing, while 12 has both placed.
        QCOMPARE(t.window.TextFromAdver, QStringLiteral("12  2б  0к  (2)\r\n11  1б  0к  (1)\r\n"));
        QCOMPARE(t.game.MoveAdver, QStringLiteral("12"));
        QCOMPARE(t.game.MovesAdver, 2);
        QCOMPARE(t.window.MoveCounter, QStringLiteral("Ходов: 1 "));
        QVERIFY(t.window.CommandSetIsEnabled);
        // Both numbers have been guessed by now, but recording a move shows no result; that is the
        // task of EvaluateGameEnd, which this test does not call.
        QCOMPARE(t.window.Status, QStringLiteral("Ваш ход"));
    }
}

void GameSessionTest::networkGuessWithoutConnection()
{
    Table t(2, QStringLiteral("12"), QStringLiteral("34"));
    t.guess(QStringLiteral("43"));
    QVERIFY(t.window.Sent.isEmpty());
    // The second text replaces the first at once, so only the history proves that the missing
    // connection was reported. The guess still counts as a move, is logged and passes the turn.
    QCOMPARE(t.window.StatusHistory, (QStringList{"Соединение отсутствует", "Ход соперника"}));
    QCOMPARE(t.game.MovesMe, 1);
    QCOMPARE(t.window.TextFromMe, QStringLiteral("43  0б  2к  (1)\r\n"));
    QVERIFY(!t.window.CommandSetIsEnabled);
}

// Only a connected socket takes a message; otherwise nothing goes out and the status says so.
void GameSessionTest::sendToAdver()
{
    const int states[] = {0, 2, 6, 8, 9};
    for (int state : states) {
        // A fresh table for each state resets the status to the player's turn, so a report left
        // over from the previous state cannot satisfy the check.
        Table t(2, QStringLiteral("12"), QStringLiteral("34"));
        t.window.SocketStateValue = state;
        QVERIFY(!t.link.SendChat(QStringLiteral("привет\r\n")));
        // Hiding the number tells the peer about it, which makes this a second kind of message
        // that must be held back.
        t.peer.OwnNumberHidden(QStringLiteral("12"), 2);
        QVERIFY(t.window.Sent.isEmpty());
        QCOMPARE(t.window.Status, QStringLiteral("Соединение отсутствует"));
    }
    Table t(2, QStringLiteral("12"), QStringLiteral("34"));
    t.window.SocketStateValue = 7;
    QVERIFY(t.link.SendChat(QStringLiteral("привет\r\n")));
    // Chat carries the prefix TTT, and the text goes out unchanged with its line ending.
    QCOMPARE(t.window.Sent, QStringList{QStringLiteral("TTTпривет\r\n")});
    QCOMPARE(t.window.Status, QStringLiteral("Ваш ход"));
}

// A game at the top of the 16-bit move counters goes on: the counters stay there instead of
// wrapping into a bad log index, and every guess still counts, is logged and passes the move.
void GameSessionTest::movesBeyondTheCounterGoOn()
{
    const qint16 top = std::numeric_limits<qint16>::max();
    Table t(2, QStringLiteral("12"), QStringLiteral("34"));
    t.game.MovesAdver = top;
    t.game.MovesMe = top;
    t.window.SocketStateValue = 7;
    // Takes the move away from the player first, so that the enabled button below shows that
    // RecordAdverMove gave it back.
    t.session.SetMyMove(false);
    t.session.RecordAdverMove(QStringLiteral("10"));
    QCOMPARE(t.game.MovesAdver, top);
    // Against 12 the guess 10 has one digit placed. The line carries 32767, the same number as the
    // counter, where another increment would have wrapped to a negative value.
    QCOMPARE(t.window.TextFromAdver, FormatLogLine(QStringLiteral("10"), 1, 0, top));
    QVERIFY(t.window.CommandSetIsEnabled);
    QCOMPARE(t.window.Status, QStringLiteral("Ваш ход"));
    t.guess(QStringLiteral("30"));
    QCOMPARE(t.window.Sent, QStringList{QStringLiteral("NNN30")});
    QCOMPARE(t.game.MovesMe, top);
    // The log had one entry before and now reaches index 32767, which makes 32768 entries with the
    // placeholder at 0.
    QCOMPARE(t.game.LogMe.size(), qsizetype(top) + 1);
    QCOMPARE(t.window.TextFromMe, FormatLogLine(QStringLiteral("30"), 1, 0, top));
    QVERIFY(!t.window.CommandSetIsEnabled);
    QVERIFY(t.session.NetworkGameUnderWay());
}

// Provides main with a QCoreApplication, so no display is needed. The slot defined below it still
// runs, since it is declared in the class.
QTEST_GUILESS_MAIN(GameSessionTest)
// A computer game from the menu to its end: each phase told once, in order; the game is under
// way from the number entry until it is decided, and the board stays up after it.
void GameSessionTest::phasesOfAComputerGame()
{
    GameSession session;
    SessionView window(session);
    QList<Phase> phases;
    // Connected before the game starts so that no phase is missed; with the window as context, the
    // connection ends when the window is destroyed.
    connect(&session, &GameSession::PhaseChanged, &window, [&](Phase phase) { phases << phase; });
    QCOMPARE(session.CurrentPhase(), Phase::Idle);

    session.StartComputerGame();
    QCOMPARE(phases, QList<Phase>{Phase::ComputerNumber});
    QVERIFY(session.ComputerGameUnderWay());
    QVERIFY(session.EnteringOwnNumber());
    QCOMPARE(window.Status, QStringLiteral("Загадайте число"));

    // The 7 becomes the computer's number when the player's own number is accepted, and the 1 is
    // its only guess. That guess misses the player's 5, so the game ends as a win and not as a
    // draw.
    ReplayedPicks picks(session.Computer(), QStringLiteral("7") + QStringLiteral("1"));
    QVERIFY(session.StartWithOwnNumber(QStringLiteral("5")));
    QCOMPARE(phases, (QList<Phase>{Phase::ComputerNumber, Phase::Playing}));
    QCOMPARE(window.TextMeNum, QStringLiteral("5"));
    QCOMPARE(window.Status, QStringLiteral("Ваш ход"));
    QVERIFY(window.CommandSetIsEnabled);

    window.TextSetNum = QStringLiteral("7");
    window.PressCommandSet();
    QCOMPARE(window.Messages, QStringList{QStringLiteral("Поздравляю Вас!\r\nВы разгадали число компьютера 7")});
    QVERIFY(!session.GameUnderWay());
    // The end of a game is not a phase of its own: GameUnderWay turns false while the phase stays
    // at Playing, and no further signal is sent.
    QCOMPARE(session.CurrentPhase(), Phase::Playing);
    QCOMPARE(phases.size(), 2);
}

#include "game_session_test.moc"
