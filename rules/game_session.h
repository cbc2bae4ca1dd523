// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/computer_opponent.h"
#include "rules/game_data.h"
#include "rules/game_opponent.h"

#include <QObject>
#include <QString>
#include <optional>

enum class LogBox { FromMe, FromAdver };   // TextFromMe, TextFromAdver

enum class Opponent { Computer, NetworkPeer };

// What the window shows, as the game stands.
enum class Phase {
    Idle,             // nothing yet: the program has just started
    ComputerNumber,   // the own number for a game against the computer
    NetSetUp,         // the network set-up: the role, N or the peer's address
    Connecting,       // a connection asked for and not there yet: nothing to do but wait
    NetNumber,        // the own number for a network game
    Playing,          // the boards (with the chat in a network game), also once the game is decided
};

// One move-log line: guess, placed "б", misplaced "к", move number in parentheses, CR LF.
QString FormatLogLine(const QString& guess, qint16 placed, qint16 misplaced, qint16 moveNumber);

// The game as it runs: its phase, the own number, the role, whose move it is, the turns and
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
    const ComputerOpponent& Computer() const { return computer; }
    // The opponent of network games; nullptr while there is none.
    void SetNetworkOpponent(GameOpponent* opponent) { network = opponent; }

    Phase CurrentPhase() const { return phase; }
    // Said also when the same phase begins anew (a second set-up, a second N announced).
    void SetPhase(Phase next);
    bool EnteringOwnNumber() const { return phase == Phase::ComputerNumber || phase == Phase::NetNumber; }

    // A game is under way from its new board until it is decided or given up; the phase
    // may move on meanwhile (the set-up opened from a computer game's number entry keeps
    // that game).
    bool GameUnderWay() const { return underWay; }
    bool ComputerGameUnderWay() const { return underWay && board == Opponent::Computer; }
    bool NetworkGameUnderWay() const { return underWay && board == Opponent::NetworkPeer; }
    // Whose board the window shows.
    Opponent Board() const { return board; }

    // "Игра с компьютером": the number entry for a new game against the computer.
    void StartComputerGame();
    // A new board for a game against this opponent: the guess box, the own number and the
    // logs are emptied, the guess box unlocked.
    void NewBoard(Opponent opponent);

    // The moves of a new game count from the start.
    void ResetMoves();
    // The length of the number typed at "Начать игру": it makes N against the computer, and
    // must be N in a network game (false: it is not, and the number is not taken).
    bool TakeOwnLength(qsizetype typedLength);
    // "Начать игру" with a number typed: false when its length is refused (the status line
    // says why); otherwise the number is hidden, the opponent told and the game is played.
    bool StartWithOwnNumber(const QString& typed);
    // The game is given up: none is in progress any more.
    void GiveUp();

    QString OwnNumber() const { return ownNumber; }
    // The number typed becomes the player's, and the opponent is told.
    void HideOwnNumber(const QString& typed);

    bool IsClient() const { return client; }
    void SetClient(bool isClient) { client = isClient; }

    // The player may move ("Ввести" enabled).
    bool MyMove() const { return myMove; }
    void SetMyMove(bool mine);

    // The status line; a status is news a screen reader is told, a hint follows what the
    // player does and is only shown.
    void SetStatus(const QString& text) { emit StatusChanged(text); }
    void SetHint(const QString& text) { emit HintChanged(text); }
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
    void PhaseChanged(Phase phase);
    void StatusChanged(const QString& text);        // LabelStatus(0)
    void HintChanged(const QString& text);          // LabelStatus(0), not announced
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
    // The player gave the game up: a connection of it ends.
    void GivenUp();

private:
    GameOpponent* Current();
    void TellComputerGame(ComputerGameEvent::Kind kind);

    GameData g;
    Phase phase = Phase::Idle;
    bool underWay = false;
    Opponent board = Opponent::Computer;
    QString ownNumber;
    bool client = false;
    bool myMove = true;
    ComputerOpponent computer;
    GameOpponent* network = nullptr;
};
