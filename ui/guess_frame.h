// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout_frame.h"

class DigitLineEdit;
class MultiLineTextBox;
class QPushButton;

// FrameAdver: the player's guess at the opponent's number and the log of the guesses.
class GuessFrame : public LayoutFrame {
    Q_OBJECT
public:
    explicit GuessFrame(QWidget* parent);

    DigitLineEdit* guessBox;        // TextSetNum
    QPushButton* enterButton;       // CommandSet: enabled exactly while it is the player's move
    MultiLineTextBox* ownGuesses;   // TextFromMe

signals:
    // "Ввести", with the guess as typed.
    void GuessEntered(const QString& guess);
};
