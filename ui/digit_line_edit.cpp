// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/digit_line_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {
// Lets only characters from low to high be typed or pasted into a text box. Key presses, the
// menu's paste, the middle-button paste and input-method commits each have a handler that checks
// the text through KeyAccepted or Filtered before QLineEdit inserts it. The limit comes from Room,
// which looks at the present text and selection, so the same input may be cut differently from one
// call to the next.
constexpr char16_t Backspace = 8;
}

DigitLineEdit::DigitLineEdit(QChar lowest, QChar highest, int maxLength, QWidget* parent)
    : LineTextBox(parent), low(lowest), high(highest), maxLen(maxLength)
{
    // A drop would bypass the filter; digits are typed or pasted.
    setAcceptDrops(false);
}

void DigitLineEdit::SetMaxLength(int n)
{
    maxLen = n;
}

bool DigitLineEdit::KeyAccepted(char16_t code) const
{
    return code == Backspace || (code >= low.unicode() && code <= high.unicode());
}

int DigitLineEdit::Room() const
{
    if (maxLen <= 0)
        return INT_MAX;
    // Selected characters count as free, since an insertion replaces them: a limit of 4 with four
    // digits, two of them selected, leaves 2. Text set by code may exceed the limit, and the room
    // is then 0, not negative.
    return qMax(0, maxLen - int(text().size() - selectedText().size()));
}

QString DigitLineEdit::Filtered(const QString& text) const
{
    QString kept;
    const int room = Room();
    for (QChar c : text) {
        // Only kept characters use up room: with digits 1 to 9 and room for 3, "1-0 2345" gives
        // "123".
        if (kept.size() >= room)
            break;
        // KeyAccepted passes Backspace for the keyboard's sake; in pasted text it would be
        // inserted as a character.
        if (c.unicode() != Backspace && KeyAccepted(c.unicode()))
            kept += c;
    }
    return kept;
}

void DigitLineEdit::PasteFiltered(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString kept = Filtered(QGuiApplication::clipboard()->text(mode));
    // insert removes the selection first, so an empty result must not reach it, or a refused paste
    // would erase the selected digits.
    if (!kept.isEmpty())
        insert(kept);
}

void DigitLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Caught before QLineEdit sees it, whose own paste would insert the clipboard unfiltered.
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Control characters are editing keys and shortcuts (Backspace, Ctrl+C, ...), not text.
    if (typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() != 127) {
        if (!KeyAccepted(typed[0].unicode()) || Room() == 0) {
            // A refused key still counts as handled; otherwise it would travel on to the parent
            // widget.
            event->accept();
            return;
        }
    } else if (typed.size() > 1 && Filtered(typed) != typed) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Built here rather than taken from QLineEdit, so that its Paste goes through the
    // filter and the menu reads in Russian even without Qt's translations.
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString caption = text;
        // Text after the tab is only drawn as a shortcut; the action gets none, and the key still
        // goes to keyPressEvent.
        if (key != QKeySequence::UnknownKey)
            caption += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("&Отменить действие"), QKeySequence::Undo, editable && isUndoAvailable(), &QLineEdit::undo);
    add(QStringLiteral("&Повторить действие"), QKeySequence::Redo, editable && isRedoAvailable(), &QLineEdit::redo);
    menu->addSeparator();
    add(QStringLiteral("&Вырезать"), QKeySequence::Cut, editable && hasSelectedText(), &QLineEdit::cut);
    add(QStringLiteral("&Копировать"), QKeySequence::Copy, hasSelectedText(), &QLineEdit::copy);
    add(QStringLiteral("В&ставить"), QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { PasteFiltered(QClipboard::Clipboard); })
        ->setObjectName(QStringLiteral("edit-paste"));
    add(QStringLiteral("Удалить"), QKeySequence::UnknownKey, editable && hasSelectedText(), &QLineEdit::del);
    menu->addSeparator();
    add(QStringLiteral("Выделить всё"), QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
        &QLineEdit::selectAll);
    menu->popup(event->globalPos());
}

void DigitLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The X11 middle-button paste of the selection goes through the filter too.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            // The paste goes in at the pointer; a selection left standing would be replaced by it.
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteFiltered(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void DigitLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(Filtered(event->commitString()), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}
