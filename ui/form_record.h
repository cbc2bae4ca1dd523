// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/game_record.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

// The record of games against the computer: one row per number length and opponent that
// has been played, and a button that clears it all once the player confirms.
class FormRecord : public QDialog {
    Q_OBJECT
public:
    // confirmClear asks the player and returns whether to clear.
    FormRecord(GameRecordFile& file, std::function<bool()> confirmClear, QWidget* parent = nullptr);

    // The rows as shown, each cell's text, for a test or a screen reader's view.
    QStringList RowTexts() const;

private:
    void Fill();
    void Clear();

    GameRecordFile& file;
    std::function<bool()> confirmClear;
    QLabel* labelEmpty = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* commandClear = nullptr;
};

// "Обычный", "Сильный" or "Мастер", as the «Игра» menu names the opponents.
QString OpponentName(int opponent);
