// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The frames that the set-up shows, hides, centres or names.
enum class NetFrame { NetParam, GameNew, Me, Adver, Chat };  // FrameNetParam, FrameGameNew, ...

// The buttons that can be the window's default (Enter) button; None while the chat box has the
// focus, so that Enter there is a line break.
enum class DefaultCommand { None, CommandConnection, CommandGameNew, CommandSet };

// The controls of the set-up: the frames it shows, hides and centres, the boxes it fills and
// the buttons it makes the default. What the user typed comes with the button's press; the
// window answers only where a frame is shown and the question before a game is given up. The game itself reaches the window through the signals
// of GameSession and the chat's. The main window implements it; tests implement it with
// plain fields.
//
// "Visible" means shown on screen: the control, every frame around it and the window; a focus
// move goes only to a visible control, and is none otherwise.
// Setters change the value only: they never raise the box's own change handler, so the
// logic calls the handlers it needs itself and a program-made change is never sent twice.
class NetWindow {
public:
    virtual ~NetWindow() = default;

    // The window's question before a running game is given up: closes the socket and sets
    // GameState to 0 on Yes.
    virtual bool ConfirmEndGame() = 0;

    virtual void SetOuterWidthTwips(int twips) = 0;
    virtual void SetCaption(const QString& text) = 0;

    virtual bool FrameVisible(NetFrame frame) const = 0;
    virtual void SetFrameVisible(NetFrame frame, bool visible) = 0;
    virtual void CentreFrame(NetFrame frame) = 0;                  // in the client area
    virtual void SetFrameCaption(NetFrame frame, const QString& text) = 0;
    virtual void SetDefaultCommand(DefaultCommand button) = 0;

    // FrameNetParam.
    virtual void SetTextIPMeText(const QString& text) = 0;
    virtual void SetServerFieldsVisible(bool server) = 0;  // TextLenOfNum+Label5 or TextIPAdver+Label3
    // TextLenOfNum and TextIPAdver: the caret after the text.
    virtual void SetSetUpCaretsAtEnd() = 0;
    virtual void FocusTextLenOfNum() = 0;
    virtual void FocusTextIPAdver() = 0;

    // FrameGameNew.
    virtual void SetLabel1Caption(int index, const QString& text) = 0;  // Label1(1), Label1(2)
    virtual void SetTextGameNewMaxLength(int length) = 0;
    // Emptying a box that held text runs its change handler, as typing would (the hint in the
    // status line); this one box is the exception to the rule above.
    virtual void SetTextGameNewText(const QString& text) = 0;
    virtual void FocusTextGameNew() = 0;
};
