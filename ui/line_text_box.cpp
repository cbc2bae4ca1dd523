// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/line_text_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QStyleOptionFrame>

namespace {

// Gives one-line text boxes an accessible object that reads the box afresh at each question and
// keeps no copy of its text or lock. The first box constructed installs a factory, through which
// Qt obtains the object when a box's interface is asked for. Questions about places on the screen
// go through the box's CharacterRect, and inserted text passes its Accepted first. In the other
// direction, the box's changeEvent announces a change of the lock, after which state and
// interface_cast give the new answer.
class LineTextBoxAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit LineTextBoxAccessible(LineTextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The cast holds because the constructor takes nothing but a LineTextBox.
    LineTextBox* Box() const { return static_cast<LineTextBox*>(widget()); }

    // Each interface is a separate base at its own address within the object, so the pointer must
    // be cast to that base before it becomes void*.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A locked box offers no editing, which is what tells a screen reader it is locked.
        if (t == QAccessible::EditableTextInterface && !Box()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Box()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !Box()->isReadOnly();
        s.readOnly = Box()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The end is exclusive: three characters selected from 2 give 2 and 5. Without a selection
        // both stay 0.
        if (index == 0 && Box()->hasSelectedText()) {
            *start = Box()->selectionStart();
            *end = *start + int(Box()->selectedText().size());
        }
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    // A line edit holds one selection, so adding one replaces the last.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Box()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // QLineEdit wants a length, not an end: 2 to 5 becomes setSelection(2, 3).
        if (index == 0)
            Box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Box()->text().mid(start, end - start); }
    int characterCount() const override { return int(Box()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = Box()->CharacterRect(offset);
        return QRect(Box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        // Gives the nearest caret position, so a point right of the text yields the character
        // count, one past the last character.
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { Box()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = qMax(offset, characterCount());
        // The text has no formatting of its own, so it is reported as one run without attributes.
        return QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        // At the end of the text the word or sentence is the one that ends there; Qt's own
        // search for it never returns.
        const int n = characterCount();
        // In "1234" offsets 4 and -1 both become 3. An empty text is left alone, as it has no last
        // character to step back to.
        const bool item = type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary;
        if (item && n > 0 && (offset == n || offset == -1))
            offset = n - 1;
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }

    // QAccessibleEditableTextInterface, only while the box is not locked
    void deleteText(int start, int end) override
    {
        Box()->setSelection(start, end - start);
        Box()->del();
    }
    void insertText(int offset, const QString& text) override
    {
        // Moving the caret also drops any selection, which insert would otherwise replace.
        Box()->setCursorPosition(offset);
        Box()->insert(Box()->Accepted(text));
    }
    void replaceText(int start, int end, const QString& text) override
    {
        Box()->setSelection(start, end - start);
        // insert puts the accepted text in place of the selection; unlike setText, it keeps the
        // undo history.
        Box()->insert(Box()->Accepted(text));
    }
};

// Qt tries the class name and then those of the base classes, so a ReadOnlyTextBox gets here under
// the name LineTextBox. Null lets Qt go on looking.
QAccessibleInterface* LineTextBoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("LineTextBox") && object && object->isWidgetType())
        return new LineTextBoxAccessible(static_cast<LineTextBox*>(object));
    return nullptr;
}

}   // namespace

LineTextBox::LineTextBox(QWidget* parent) : QLineEdit(parent)
{
    // A static's initializer runs once, so later boxes reuse the installed factory.
    static const bool installed = [] {
        QAccessible::installFactory(LineTextBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void LineTextBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // The lock changes what the box is; say so, as a checked box says it is checked.
    if (event->type() == QEvent::ReadOnlyChange && QAccessible::isActive()) {
        QAccessible::State changed;
        // In this event a set bit means that the state changed, not that it is now on; hence both
        // are true whether the box was locked or unlocked.
        changed.editable = true;
        changed.readOnly = true;
        QAccessibleStateChangeEvent notice(this, changed);
        QAccessible::updateAccessibility(&notice);
    }
}

QRect LineTextBox::CharacterRect(int offset) const
{
    // The text starts where the frame and the margins end; these boxes are wide enough
    // for their texts, so the text is never scrolled.
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    area = area.marginsRemoved(textMargins());
    const QString t = text();
    // An offset past the end becomes the end, where the result is a strip 1 pixel wide, like a
    // caret.
    offset = qBound(0, offset, int(t.size()));
    const QFontMetrics fm = fontMetrics();
    // With digits 8 pixels wide, offset 3 of "1234" starts 2 + 24 pixels into the area.
    const int left = area.left() + 2 + fm.horizontalAdvance(t.left(offset));   // QLineEdit's own 2-pixel indent
    const int width = offset < t.size() ? fm.horizontalAdvance(t.at(offset)) : 1;
    return QRect(left, area.top() + (area.height() - fm.height()) / 2, width, fm.height());
}

ReadOnlyTextBox::ReadOnlyTextBox(QWidget* parent) : LineTextBox(parent)
{
    // Stops the user's editing; setText from the program still works.
    setReadOnly(true);
}
