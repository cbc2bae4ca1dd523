// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout_frame.h"

class MultiLineTextBox;
class QLabel;
class QLineEdit;

// FrameMe: the player's hidden number on top and, below it, the opponent's guesses at it.
class OwnNumberFrame : public LayoutFrame {
    Q_OBJECT
public:
    explicit OwnNumberFrame(QWidget* parent);

    QLineEdit* numberBox;                // TextMeNum, read-only
    QLabel* numberLabel;                 // Label1_0
    MultiLineTextBox* opponentGuesses;   // TextFromAdver
};
