// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in for the main window: plain fields for every control property the game session
// shows, kept as the window keeps them from the session's signals, plus a record of every
// message box, send and focus move. Header-only so that any test can drive a session with it.

#include "rules/game_session.h"

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

// The controls' values alone, comparable as a whole to show that a call changed nothing.
struct FakeControls {
    QString TextSetNum;
    bool TextSetNumLocked = false;
    bool TextSetNumIsVisible = true;
    int FocusTextSetNumCount = 0;

    QString TextMeNum;

    QString TextFromMe;
    QString TextFromAdver;
    int CaretFromMe = 0;
    int CaretFromAdver = 0;

    QString Status;              // LabelStatus(0)
    QStringList StatusHistory;   // every text the status line was given, in order
    QString MoveCounter;         // LabelStatus(1)

    bool CommandSetIsEnabled = true;
    bool SortLatestOnTop = true;   // MnuViewSort1(0) ticked

    int SocketStateValue = 0;   // 7 = connected, for a fake link's socket
    QStringList Sent;           // every message a fake link wrote, in order
    QStringList Messages;       // every box, in order

    bool operator==(const FakeControls&) const = default;
};

class SessionView : public QObject, public FakeControls {
public:
    // Runs inside the box, while it is open.
    std::function<void(const QString&)> OnMessage;
    // How long each box stays open, its nested event loop running as a real modal box's does.
    int BoxOpenMs = 0;

    explicit SessionView(GameSession& session) : s(session)
    {
        connect(&s, &GameSession::StatusChanged, this, &SessionView::ShowStatus);
        connect(&s, &GameSession::HintChanged, this, &SessionView::ShowStatus);
        connect(&s, &GameSession::MoveCounterChanged, this, [this](const QString& text) { MoveCounter = text; });
        connect(&s, &GameSession::LogLineAdded, this, [this](LogBox box, const QString& line) {
            QString& text = box == LogBox::FromMe ? TextFromMe : TextFromAdver;
            if (SortLatestOnTop) {
                text = line + text;   // the caret stays where setting the text leaves it
            } else {
                text += line;
                (box == LogBox::FromMe ? CaretFromMe : CaretFromAdver) = int(text.size());
            }
        });
        connect(&s, &GameSession::BoardCleared, this, [this] {
            TextSetNum.clear();
            TextSetNumLocked = false;
            TextMeNum.clear();
            TextFromMe.clear();
            TextFromAdver.clear();
        });
        connect(&s, &GameSession::OwnNumberChanged, this, [this](const QString& number) { TextMeNum = number; });
        connect(&s, &GameSession::GuessBoxCleared, this, [this] { TextSetNum.clear(); });
        connect(&s, &GameSession::TurnChanged, this, [this](bool mine) { CommandSetIsEnabled = mine; });
        connect(&s, &GameSession::Revealed, this, [this](const QString& number) {
            TextSetNum = number;
            TextSetNumLocked = true;
        });
        connect(&s, &GameSession::MessageDue, this, [this](const QString& text) { ShowMessage(text); });
    }

    const FakeControls& controls() const { return *this; }

    // LabelStatus(0) given a text, by the session or by the window itself.
    void ShowStatus(const QString& text)
    {
        Status = text;
        StatusHistory << text;
    }

    // "Ввести" as the window runs it: the typed guess to the session, then the focus back to
    // the guess box when it is shown.
    void PressCommandSet()
    {
        if (s.SubmitGuess(TextSetNum) && TextSetNumIsVisible)
            ++FocusTextSetNumCount;
    }

    virtual void ShowMessage(const QString& text)
    {
        Messages << text;
        if (OnMessage)
            OnMessage(text);
        QEventLoop loop;
        QTimer::singleShot(BoxOpenMs, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    GameSession& s;
};
