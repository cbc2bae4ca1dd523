// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/computer_opponent.h"
#include "rules/game_data.h"
#include "rules/game_opponent.h"

#include <QObject>
#include <QString>
#include <optional>

enum class LogBox { FromMe, FromAdver };  // TextFromMe, TextFromAdver

enum class Opponent { Computer, NetworkPeer };

// One move-log line: guess, placed "б", misplaced "к", move number in parentheses, CR LF.
QString FormatLogLine(const QString& guess, qint16 placed, qint16 misplaced, qint16 moveNumber);

// The game as it runs: its state, the own number, the role, whose move it is, the turns and
// the judging of an exchange, and the opponent of the game (the computer, or the peer the
// network sets). Widget-free: it says what changed through its signals, in the order it
// happens, and the window shows it.
class GameSession : public QObject {
    Q_OBJECT
public:
    explicit GameSession(QObject* parent = nullptr);

    GameData& Data() { return g; }
    const GameData& Data() const { return g; }

    ComputerOpponent& Computer() { return computer; }
    // The opponent of network games; nullptr while there is none.
    void SetNetworkOpponent(GameOpponent* opponent) { network = opponent; }

    // A new board for a game of this kind (1 computer, 2 network): the guess box, the own
    // number and the logs are emptied, the guess box unlocked.
    void NewBoard(qint16 gameState);

    // The moves of a new game count from the start.
    void ResetMoves();
    // The length of the number typed at "Начать игру": it makes N against the computer, and
    // must be N in a network game (false: it is not, and the number is not taken).
    bool TakeOwnLength(qsizetype typedLength);
    // The game is given up: none is in progress any more.
    void GiveUp() { g.GameState = 0; }

    QString OwnNumber() const { return ownNumber; }
    // "Начать игру": the number typed becomes the player's, and the opponent is told.
    void HideOwnNumber(const QString& typed);

    bool IsClient() const { return client; }
    void SetClient(bool isClient) { client = isClient; }

    // The player may move ("Ввести" enabled).
    bool MyMove() const { return myMove; }
    void SetMyMove(bool mine);

    void SetStatus(const QString& text) { emit StatusChanged(text); }
    void SetMoveCounter(const QString& text) { emit MoveCounterChanged(text); }
    // Modal box, title "Цифролов", one OK button; returns once closed.
    void ShowMessage(const QString& text) { emit MessageDue(text); }

    // Turns. A guess typed is taken (false: no game, nothing done); the guess box is
    // emptied once it is logged.
    bool SubmitGuess(const QString& guess);
    void RecordAdverMove(const QString& guess);
    void EvaluateGameEnd(Opponent opponent);
    // EvaluateGameEnd without its box: ends the game if the exchange decides it and returns
    // the box's text, for a caller that must open the box later.
    std::optional<QString> EndOfExchange(Opponent opponent);

signals:
    void StatusChanged(const QString& text);        // LabelStatus(0)
    void MoveCounterChanged(const QString& text);   // LabelStatus(1)
    void LogLineAdded(LogBox box, const QString& line);
    void BoardCleared();
    void OwnNumberChanged(const QString& number);   // TextMeNum
    void GuessBoxCleared();                         // the guess has gone
    void TurnChanged(bool myMove);
    // The game is over: the guess box shows the opponent's number and is locked.
    void Revealed(const QString& numAdver);
    void MessageDue(const QString& text);
    // Told before any box of the game's end: the record survives whatever happens then.
    void ComputerGame(const ComputerGameEvent& event);

private:
    GameOpponent* Current();
    void TellComputerGame(ComputerGameEvent::Kind kind);

    GameData g;
    QString ownNumber;
    bool client = false;
    bool myMove = true;
    ComputerOpponent computer;
    GameOpponent* network = nullptr;
};
