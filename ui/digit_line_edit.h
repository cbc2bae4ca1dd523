// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QClipboard>
#include "ui/line_text_box.h"

// A one-line box for digits: typed keys and pasted text alike pass only the digits
// from lowest to highest (and Backspace), within the box's own maximum length.
// The limit is kept here rather than in QLineEdit, whose limit also cuts text set by
// code: a settings file may put a longer text into a box, and it must stay as read.
class DigitLineEdit : public LineTextBox {
    Q_OBJECT
public:
    DigitLineEdit(QChar lowest, QChar highest, int maxLength, QWidget* parent = nullptr);

    // At most n characters typed or pasted; 0 means no limit.
    void SetMaxLength(int n);
    int MaxLength() const { return maxLen; }

    // Whether the typed character code gets into the box (Backspace always does).
    bool KeyAccepted(char16_t code) const;
    // The accepted digits of text, cut to the room the box has left.
    QString Filtered(const QString& text) const;
    QString Accepted(const QString& text) const override { return Filtered(text); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    int Room() const;
    void PasteFiltered(QClipboard::Mode mode);

    QChar low;
    QChar high;
    int maxLen;
};
