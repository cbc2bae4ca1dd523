// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/game_session.h"
#include "rules/scoring.h"

#include <limits>

namespace {

// A move counter that has reached the top of its 16-bit range cannot number
// another guess: it stays there rather than wrapping to a negative log index,
// and the guess still counts, so a game that long goes on instead of stalling.
void countMove(qint16& moves)
{
    if (moves < std::numeric_limits<qint16>::max())
        ++moves;
}

// Entry k of a 1-based log is the line of the k-th guess.
void storeLogLine(QStringList& log, qint16 moves, const QString& line)
{
    // Sizing to moves + 1 creates the unused entry 0 as well. It also shortens the list: the first
    // guess of a new game leaves two entries, so lines of an earlier game go without a separate
    // clearing.
    log.resize(moves + 1);
    log[moves] = line;
}

// "должно быть 1 цифра", "4 цифры", "5 цифр".
QString MsgLenOfNumFor(int n)
{
    // Outside 1..8 the word stays empty and the text ends after the number and a space.
    QString word;
    if (n == 1)
        word = QStringLiteral("цифра");
    else if (n >= 2 && n <= 4)
        word = QStringLiteral("цифры");
    else if (n >= 5 && n <= 8)
        word = QStringLiteral("цифр");
    return QStringLiteral("В числе должно быть ") + QString::number(n) + QLatin1Char(' ') + word;
}

}   // namespace

// For guess 1234 with 1 placed, 2 misplaced and move 3 the line reads "1234  1б  2к  (3)" and ends
// in CR LF.
QString FormatLogLine(const QString& guess, qint16 placed, qint16 misplaced, qint16 moveNumber)
{
    return guess + QStringLiteral("  ") + QString::number(placed) + QStringLiteral("б  ") + QString::number(misplaced)
           + QStringLiteral("к  (") + QString::number(moveNumber) + QStringLiteral(")\r\n");
}

GameSession::GameSession(QObject* parent) : QObject(parent)
{
    connect(&computer, &ComputerOpponent::NumberDrawn, this, [this](const QString& number) { g.NumAdver = number; });
    // Recording comes first: it sets PlacedAdver, which the judging then compares with N.
    connect(&computer, &ComputerOpponent::Moved, this, [this](const QString& guess) {
        RecordAdverMove(guess);
        EvaluateGameEnd(Opponent::Computer);
    });
}

// Null when no game is under way, and also in a network game while no peer is set, so callers
// check before use.
GameOpponent* GameSession::Current()
{
    if (!underWay)
        return nullptr;
    return board == Opponent::Computer ? &computer : network;
}

void GameSession::SetPhase(Phase next)
{
    // Stored before the signal, so a slot that asks CurrentPhase() already gets the new phase.
    phase = next;
    emit PhaseChanged(next);
}

void GameSession::StartComputerGame()
{
    SetPhase(Phase::ComputerNumber);
    SetHint(QStringLiteral("Загадайте число"));
    SetMoveCounter(QString());
    ResetMoves();
    NewBoard(Opponent::Computer);
}

// Leaves the move counters alone; ResetMoves is a separate step. BoardCleared goes out before
// underWay and board change, so its slots still see the state of the previous game.
void GameSession::NewBoard(Opponent opponent)
{
    ownNumber.clear();
    emit BoardCleared();
    underWay = true;
    board = opponent;
}

void GameSession::GiveUp()
{
    // Cleared before the signal, so slots of GivenUp find no game under way.
    underWay = false;
    emit GivenUp();
}

void GameSession::ResetMoves()
{
    g.MovesMe = 0;
    g.MovesAdver = 0;
}

bool GameSession::TakeOwnLength(qsizetype typedLength)
{
    // Only a computer game takes N from the typed number. In a network game with N = 4, five typed
    // digits leave N at 4, the message names 4 and the result is false.
    if (underWay && board == Opponent::Computer)
        g.LenOfNum = qint16(typedLength);
    g.MsgLenOfNum = MsgLenOfNumFor(g.LenOfNum);
    return !(NetworkGameUnderWay() && typedLength != g.LenOfNum);
}

bool GameSession::StartWithOwnNumber(const QString& typed)
{
    if (!TakeOwnLength(typed.size())) {
        SetHint(g.MsgLenOfNum);
        return false;
    }
    // The opponent learns the number before the turn and the Playing phase are announced.
    HideOwnNumber(typed);
    SetMyMove(true);
    SetPhase(Phase::Playing);
    // In a network game the turns say whose move it is.
    if (underWay && board == Opponent::Computer)
        SetHint(QStringLiteral("Ваш ход"));
    return true;
}

void GameSession::HideOwnNumber(const QString& typed)
{
    ownNumber = typed.trimmed();
    emit OwnNumberChanged(ownNumber);
    if (GameOpponent* opponent = Current())
        opponent->OwnNumberHidden(typed, g.LenOfNum);
}

void GameSession::SetMyMove(bool mine)
{
    myMove = mine;
    emit TurnChanged(mine);
}

bool GameSession::SubmitGuess(const QString& guess)
{
    if (!underWay)
        return false;

    // A wrong length still returns true, since a game is there, but the turn, the counter and the
    // guess box stay as they were, so the player can correct the guess.
    if (guess.size() != g.LenOfNum) {
        SetStatus(g.MsgLenOfNum);
        return true;
    }
    GameOpponent* opponent = Current();
    if (opponent)
        opponent->GuessMade(guess);

    // The turn is given away before the opponent is asked to answer. RecordAdverMove hands it
    // back, and doing this later could overwrite that when the answer comes within GuessLogged.
    SetMyMove(false);
    SetStatus(QStringLiteral("Ход соперника"));

    countMove(g.MovesMe);
    if (board == Opponent::Computer && g.MovesMe == 1)
        TellComputerGame(ComputerGameEvent::Started);
    SetMoveCounter(QStringLiteral("Ходов: ") + QString::number(g.MovesMe) + QStringLiteral(" "));

    ScoreMove(g.NumAdver, guess, g.PlacedMe, g.MisplacedMe);
    storeLogLine(g.LogMe, g.MovesMe, FormatLogLine(guess, g.PlacedMe, g.MisplacedMe, g.MovesMe));
    emit LogLineAdded(LogBox::FromMe, g.LogMe[g.MovesMe]);

    // Emptied before the opponent answers: if the answer decides the game, Revealed puts the
    // hidden number into the same box, and a later clearing would wipe it.
    emit GuessBoxCleared();

    // Last, because an answer may lead straight to EndOfExchange, which needs this guess already
    // scored and counted.
    if (opponent)
        opponent->GuessLogged();
    return true;
}

// The opponent's half of an exchange: scores the guess against the own number, logs it and returns
// the turn. It does not judge, so the caller follows it with EvaluateGameEnd or EndOfExchange,
// whose status then replaces the one set here.
void GameSession::RecordAdverMove(const QString& guess)
{
    g.MoveAdver = guess;
    ScoreMove(ownNumber, g.MoveAdver, g.PlacedAdver, g.MisplacedAdver);
    countMove(g.MovesAdver);
    storeLogLine(g.LogAdver, g.MovesAdver, FormatLogLine(g.MoveAdver, g.PlacedAdver, g.MisplacedAdver, g.MovesAdver));
    emit LogLineAdded(LogBox::FromAdver, g.LogAdver[g.MovesAdver]);

    SetMyMove(true);
    SetStatus(QStringLiteral("Ваш ход"));
}

void GameSession::EvaluateGameEnd(Opponent opponent)
{
    if (const auto message = EndOfExchange(opponent))
        ShowMessage(*message);
}

// Call it once both guesses of the exchange are scored, since it reads only the latest PlacedMe
// and PlacedAdver. With N = 4, 4 and 2 is a win, 4 and 4 a draw, 2 and 4 a loss, and 3 and 2
// returns nothing and the game goes on.
std::optional<QString> GameSession::EndOfExchange(Opponent opponent)
{
    const bool meFound = g.PlacedMe == g.LenOfNum;
    const bool adverFound = g.PlacedAdver == g.LenOfNum;
    if (!meFound && !adverFound)
        return std::nullopt;

    const bool againstComputer = opponent == Opponent::Computer;
    const QString nl = QStringLiteral("\r\n");
    const QString iFound = (againstComputer ? QStringLiteral("Вы разгадали число компьютера ")
                                            : QStringLiteral("Вы разгадали число соперника "))
                           + g.NumAdver;
    const QString adverFoundText = (againstComputer ? QStringLiteral("Компьютер разгадал Ваше число ")
                                                    : QStringLiteral("Соперник разгадал Ваше число "))
                                   + ownNumber;

    QString status;
    QString message;
    if (meFound && adverFound) {
        status = QStringLiteral("Ничья!");
        message = status + nl + iFound + nl + adverFoundText;
    } else if (meFound) {
        status = QStringLiteral("Вы выиграли!");
        message = QStringLiteral("Поздравляю Вас!") + nl + iFound;
    } else {
        status = QStringLiteral("Вы проиграли!");
        message = status + nl + adverFoundText;
    }

    // Counted before the box opens: the record survives whatever happens while it is open.
    if (againstComputer)
        TellComputerGame(meFound && adverFound ? ComputerGameEvent::Drawn
                         : meFound             ? ComputerGameEvent::Won
                                               : ComputerGameEvent::Lost);
    emit Revealed(g.NumAdver);
    SetStatus(status);
    // The game is over before the box opens: the peer's messages keep arriving while it is
    // open, and none of them may count in this game any more.
    underWay = false;
    return message;
}

void GameSession::TellComputerGame(ComputerGameEvent::Kind kind)
{
    // N and the move count are read at the moment of the call, so Started carries 1 move and the
    // closing event the total.
    emit ComputerGame({kind, g.LenOfNum, computer.GameStrength(), g.MovesMe});
}
