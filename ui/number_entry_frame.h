// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout_frame.h"

class DigitLineEdit;
class QLabel;
class QPushButton;

// FrameGameNew: where the player hides a number before either kind of game. The captions
// and the number's limit are set by the game that opens it.
class NumberEntryFrame : public LayoutFrame {
    Q_OBJECT
public:
    explicit NumberEntryFrame(QWidget* parent);

    // The number's greatest length and the captions that say it.
    void SetLimit(int length, const QString& prompt, const QString& limit);

    QLabel* promptLabel;        // Label1_2
    QLabel* limitLabel;         // Label1_1
    DigitLineEdit* numberBox;   // TextGameNew
    QPushButton* startButton;   // CommandGameNew

signals:
    void NumberEdited();
    void StartPressed();
};
