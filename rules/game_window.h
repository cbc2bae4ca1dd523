// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

enum class LogBox { FromMe, FromAdver };  // TextFromMe, TextFromAdver

// The few control properties the game rules read and write, and nothing else.
// The main window implements it; tests implement it with plain fields.
// Log texts are exact strings with CR LF line ends; the caret is a position in them.
class GameWindow {
public:
    virtual ~GameWindow() = default;

    // TextSetNum: the guess being typed.
    virtual QString TextSetNumText() const = 0;
    virtual void SetTextSetNumText(const QString& text) = 0;
    virtual void SetTextSetNumLocked(bool locked) = 0;
    virtual bool TextSetNumVisible() const = 0;
    virtual void FocusTextSetNum() = 0;

    // TextMeNum: the player's own hidden number.
    virtual QString TextMeNumText() const = 0;

    // TextFromMe / TextFromAdver: the move logs.
    virtual QString LogText(LogBox box) const = 0;
    virtual void SetLogText(LogBox box, const QString& text) = 0;
    virtual void SetLogCaret(LogBox box, int position) = 0;
    // A new line before the text (caret as setting the text leaves it), or after it with
    // the caret at the new end. A window may keep its text in step at a cost independent
    // of the log's length; these defaults say what that must amount to.
    virtual void PrependLogLine(LogBox box, const QString& line) { SetLogText(box, line + LogText(box)); }
    virtual void AppendLogLine(LogBox box, const QString& line)
    {
        const QString text = LogText(box) + line;
        SetLogText(box, text);
        SetLogCaret(box, static_cast<int>(text.size()));
    }

    virtual void SetStatus(const QString& text) = 0;        // LabelStatus(0)
    virtual void SetMoveCounter(const QString& text) = 0;   // LabelStatus(1)

    virtual bool CommandSetEnabled() const = 0;
    virtual void SetCommandSetEnabled(bool enabled) = 0;

    virtual bool LatestMoveOnTop() const = 0;               // check mark of MnuViewSort1(0)
    virtual bool IsClient() const = 0;                      // OptionServer(1) selected

    virtual int SocketState() const = 0;                    // 7 = connected
    virtual void SocketSend(const QString& text) = 0;       // one message

    // Modal box, title "Цифролов", one OK button, no icon; returns once closed.
    virtual void ShowMessage(const QString& text) = 0;
};
