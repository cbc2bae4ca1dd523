// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPushButton>   // complete for the signal's arguments: a spy or a queued call reads them

class QKeyEvent;
class QWidget;

// The buttons that Enter and Esc press in a main window, which Qt offers only in dialogs:
// a button's own default mark is drawn, but pressed by nothing outside a QDialog.
class DefaultButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // nullptr for none.
    void SetDefault(QPushButton* button);
    QPushButton* Default() const { return defaultButton; }
    void SetCancel(QPushButton* button) { cancelButton = button; }
    QPushButton* Cancel() const { return cancelButton; }

    // A key no control took: true when it was Enter or Esc without modifiers, which it
    // consumes. Enter presses the button with the focus, else the default; Esc the cancel
    // button; neither while the focus is in lineBreakBox, where Enter is a line break.
    bool TakeKey(QKeyEvent* event, QWidget* focus, const QWidget* lineBreakBox) const;

signals:
    // Only when the default changes; either may be nullptr.
    void DefaultChanged(QPushButton* old, QPushButton* now);

private:
    QPushButton* defaultButton = nullptr;
    QPushButton* cancelButton = nullptr;
};
