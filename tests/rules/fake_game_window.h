// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stand-in for the main window: plain fields for every control property the
// game rules touch, plus a record of every message box, socket send and focus
// move. Header-only so that any test can drive the rules with it.

#include "rules/game_window.h"

#include <QString>
#include <QStringList>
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

    QString Status;            // LabelStatus(0)
    QStringList StatusHistory; // every text the status line was given, in order
    QString MoveCounter;       // LabelStatus(1)

    bool CommandSetIsEnabled = true;
    bool SortLatestOnTop = true;  // MnuViewSort1(0) ticked
    bool Client = false;          // OptionServer(1) selected

    int SocketStateValue = 0;     // 7 = connected
    QStringList Sent;             // every SocketSend, in order
    QStringList Messages;         // every ShowMessage, in order

    bool operator==(const FakeControls&) const = default;
};

class FakeGameWindow : public GameWindow, public FakeControls {
public:
    // Runs inside ShowMessage, while the box would be open.
    std::function<void(const QString&)> OnMessage;

    const FakeControls& controls() const { return *this; }

    QString TextSetNumText() const override { return TextSetNum; }
    void SetTextSetNumText(const QString& text) override { TextSetNum = text; }
    void SetTextSetNumLocked(bool locked) override { TextSetNumLocked = locked; }
    bool TextSetNumVisible() const override { return TextSetNumIsVisible; }
    void FocusTextSetNum() override { ++FocusTextSetNumCount; }

    QString TextMeNumText() const override { return TextMeNum; }

    QString LogText(LogBox box) const override
    {
        return box == LogBox::FromMe ? TextFromMe : TextFromAdver;
    }
    void SetLogText(LogBox box, const QString& text) override
    {
        (box == LogBox::FromMe ? TextFromMe : TextFromAdver) = text;
    }
    void SetLogCaret(LogBox box, int position) override
    {
        (box == LogBox::FromMe ? CaretFromMe : CaretFromAdver) = position;
    }

    void SetStatus(const QString& text) override
    {
        Status = text;
        StatusHistory << text;
    }
    void SetMoveCounter(const QString& text) override { MoveCounter = text; }

    bool CommandSetEnabled() const override { return CommandSetIsEnabled; }
    void SetCommandSetEnabled(bool enabled) override { CommandSetIsEnabled = enabled; }

    bool LatestMoveOnTop() const override { return SortLatestOnTop; }
    bool IsClient() const override { return Client; }

    int SocketState() const override { return SocketStateValue; }
    void SocketSend(const QString& text) override { Sent << text; }

    void ShowMessage(const QString& text) override
    {
        Messages << text;
        if (OnMessage)
            OnMessage(text);
    }
};
