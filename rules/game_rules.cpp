// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/game_rules.h"
#include "rules/scoring.h"

#include <limits>

namespace {

constexpr int kSocketConnected = 7;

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
    log.resize(moves + 1);
    log[moves] = line;
}

} // namespace

QString FormatLogLine(const QString& guess, qint16 placed, qint16 misplaced, qint16 moveNumber)
{
    return guess + QStringLiteral("  ") + QString::number(placed) + QStringLiteral("б  ")
        + QString::number(misplaced) + QStringLiteral("к  (") + QString::number(moveNumber)
        + QStringLiteral(")\r\n");
}

GameRules::GameRules(GameData& game, GameWindow& window) : g(game), w(window) {}

void GameRules::SubmitGuess()
{
    if (g.GameState == 0)
        return;

    const QString guess = w.TextSetNumText();
    if (guess.size() != g.LenOfNum) {
        w.SetStatus(g.MsgLenOfNum);
    } else {
        if (g.GameState == 2)
            SendToAdver(QStringLiteral("NNN"), guess);

        w.SetCommandSetEnabled(false);
        w.SetStatus(QStringLiteral("Ход соперника"));

        countMove(g.MovesMe);
        if (g.GameState == 1 && g.MovesMe == 1)
            TellComputerGame(ComputerGameEvent::Started);
        w.SetMoveCounter(QStringLiteral("Ходов: ") + QString::number(g.MovesMe) + QStringLiteral(" "));

        ScoreMove(g.NumAdver, guess, g.PlacedMe, g.MisplacedMe);
        storeLogLine(g.LogMe, g.MovesMe, FormatLogLine(guess, g.PlacedMe, g.MisplacedMe, g.MovesMe));
        ShowLogLine(LogBox::FromMe, g.LogMe[g.MovesMe]);

        w.SetTextSetNumText(QString());

        if (g.GameState == 1) {
            RecordAdverMove(CompMove());
            EvaluateGameEnd(Opponent::Computer);
        } else if (g.GameState == 2 && w.IsClient()) {
            // The server judges the same exchange when this guess reaches it.
            EvaluateGameEnd(Opponent::NetworkPeer);
        }
    }

    if (w.TextSetNumVisible())
        w.FocusTextSetNum();
}

void GameRules::ShowLogLine(LogBox box, const QString& line)
{
    // At the bottom the caret goes to the end, so the box scrolls to the new line.
    if (w.LatestMoveOnTop())
        w.PrependLogLine(box, line);
    else
        w.AppendLogLine(box, line);
}

void GameRules::RecordAdverMove(const QString& guess)
{
    g.MoveAdver = guess;
    ScoreMove(w.TextMeNumText(), g.MoveAdver, g.PlacedAdver, g.MisplacedAdver);
    countMove(g.MovesAdver);
    storeLogLine(g.LogAdver, g.MovesAdver,
                 FormatLogLine(g.MoveAdver, g.PlacedAdver, g.MisplacedAdver, g.MovesAdver));
    ShowLogLine(LogBox::FromAdver, g.LogAdver[g.MovesAdver]);

    w.SetCommandSetEnabled(true);
    w.SetStatus(QStringLiteral("Ваш ход"));
}

void GameRules::EvaluateGameEnd(Opponent opponent)
{
    if (const auto message = EndOfExchange(opponent))
        w.ShowMessage(*message);
}

std::optional<QString> GameRules::EndOfExchange(Opponent opponent)
{
    const bool meFound = g.PlacedMe == g.LenOfNum;
    const bool adverFound = g.PlacedAdver == g.LenOfNum;
    if (!meFound && !adverFound)
        return std::nullopt;

    const bool computer = opponent == Opponent::Computer;
    const QString nl = QStringLiteral("\r\n");
    const QString iFound = (computer ? QStringLiteral("Вы разгадали число компьютера ")
                                     : QStringLiteral("Вы разгадали число соперника "))
        + g.NumAdver;
    const QString adverFoundText = (computer ? QStringLiteral("Компьютер разгадал Ваше число ")
                                             : QStringLiteral("Соперник разгадал Ваше число "))
        + w.TextMeNumText();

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
    if (computer)
        TellComputerGame(meFound && adverFound ? ComputerGameEvent::Drawn
                         : meFound             ? ComputerGameEvent::Won
                                               : ComputerGameEvent::Lost);
    w.SetTextSetNumText(g.NumAdver);
    w.SetTextSetNumLocked(true);
    w.SetStatus(status);
    // The game is over before the box opens: the peer's messages keep arriving while it is
    // open, and none of them may count in this game any more.
    g.GameState = 0;
    return message;
}

void GameRules::TellComputerGame(ComputerGameEvent::Kind kind) const
{
    if (computerGameListener)
        computerGameListener({kind, g.LenOfNum, gameStrength, g.MovesMe});
}

void GameRules::SendToAdver(const QString& tag, const QString& payload)
{
    if (w.SocketState() == kSocketConnected)
        w.SocketSend(tag + payload);
    else
        w.SetStatus(QStringLiteral("Соединение отсутствует"));
}
