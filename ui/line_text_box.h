// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The window's one-line boxes as a screen reader finds them. Qt 6.4 reports every
// QLineEdit as editable, locked or not, and loops for ever when asked for the word or the
// sentence at the end of its text (where the caret stands after the text is set). These
// boxes say whether they may be typed into, follow a lock at once, and answer every
// question about their text.
class LineTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit LineTextBox(QWidget* parent = nullptr);

    // Where the character at offset is drawn, in the box's coordinates.
    QRect CharacterRect(int offset) const;
    // What of a text a screen reader inserts gets in (all of it here).
    virtual QString Accepted(const QString& text) const { return text; }

protected:
    void changeEvent(QEvent* event) override;
};

// A box that shows a text the user cannot change (the own number, the own address):
// read-only text, still readable, selectable and copyable.
class ReadOnlyTextBox : public LineTextBox {
    Q_OBJECT
public:
    explicit ReadOnlyTextBox(QWidget* parent = nullptr);
};
