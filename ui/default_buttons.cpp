// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/default_buttons.h"

#include <QKeyEvent>
#include <QPushButton>

// Keeps which buttons Enter and Esc press and presses them for keys passed to TakeKey. SetDefault
// moves the drawn mark from the old button to the new one, and announces it once Default() already
// returns the new one.
void DefaultButtons::SetDefault(QPushButton* button)
{
    if (defaultButton == button)
        return;
    QPushButton* old = defaultButton;
    if (old)
        old->setDefault(false);
    defaultButton = button;
    if (defaultButton)
        defaultButton->setDefault(true);
    emit DefaultChanged(old, defaultButton);
}

bool DefaultButtons::TakeKey(QKeyEvent* event, QWidget* focus, const QWidget* lineBreakBox) const
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    // Enter on the number pad carries KeypadModifier, so that one modifier is let through.
    if (!(enter || escape) || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    event->accept();
    if (focus && focus == lineBreakBox)
        return true;
    QPushButton* button = escape ? cancelButton : nullptr;
    if (enter) {
        // A button with the focus takes Enter itself, as on any desktop.
        button = qobject_cast<QPushButton*>(focus);
        if (!button)
            button = defaultButton;
    }
    // A hidden or disabled button is not pressed, yet the key still counts as taken.
    if (button && button->isVisible() && button->isEnabled())
        button->click();
    return true;
}
