// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A one-line box that shows a text the user cannot change (the own number, the own
// address). Qt 6.4 reports every QLineEdit as editable, read-only or not, so a screen
// reader announced these as edit fields; this one is read-only text, still readable,
// selectable and copyable.
class ReadOnlyTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyTextBox(QWidget* parent = nullptr);

    // Where the character at offset is drawn, in the box's coordinates.
    QRect CharacterRect(int offset) const;
};
