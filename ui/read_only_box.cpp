// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/read_only_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStyleOptionFrame>

namespace {

// Presents a read-only line edit to a screen reader as readable, selectable text rather than an
// edit field. The first box built installs the factory, and Qt then asks that factory for the
// accessible object of a box. The accessible object keeps no copy of the text: its queries read
// the box as it is at that moment, and its selection and caret calls act on the box itself.
// CharacterRect answers in the box's coordinates, which are turned into screen coordinates before
// they leave.
class ReadOnlyTextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyTextBoxAccessible(ReadOnlyTextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    ReadOnlyTextBox* Box() const { return static_cast<ReadOnlyTextBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast has to happen here: the text interface is a second base class at its own
        // offset, which a void* cannot correct for later.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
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
        s.editable = false;
        s.readOnly = true;
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The end is exclusive: three characters selected from 1 give 1 and 4. Without a
        // selection, or for an index other than 0, both stay 0.
        if (index == 0 && Box()->hasSelectedText()) {
            *start = Box()->selectionStart();
            *end = *start + int(Box()->selectedText().size());
        }
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Box()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // QLineEdit takes a length, not an end: 1 and 4 become start 1, length 3.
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
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { Box()->setCursorPosition(start); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = qMax(offset, characterCount());
        // No attributes, over one run that covers the whole text, so a caller going from run to
        // run is done after the first.
        return QString();
    }
};

QAccessibleInterface* ReadOnlyTextBoxFactory(const QString& className, QObject* object)
{
    // The name is compared as text, so renaming the class without changing it here would lose this
    // interface. Returning null lets Qt look further.
    if (className == QLatin1String("ReadOnlyTextBox") && object && object->isWidgetType())
        return new ReadOnlyTextBoxAccessible(static_cast<ReadOnlyTextBox*>(object));
    return nullptr;
}

} // namespace

ReadOnlyTextBox::ReadOnlyTextBox(QWidget* parent) : QLineEdit(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(ReadOnlyTextBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setReadOnly(true);
}

QRect ReadOnlyTextBox::CharacterRect(int offset) const
{
    // The text starts where the frame and the margins end; these boxes are wide enough
    // for their texts, so the text is never scrolled.
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    area = area.marginsRemoved(textMargins());
    const QString t = text();
    // An offset at or past the end gives the caret's place after the last character, one pixel
    // wide.
    offset = qBound(0, offset, int(t.size()));
    const QFontMetrics fm = fontMetrics();
    const int left = area.left() + 2 + fm.horizontalAdvance(t.left(offset));   // QLineEdit's own 2-pixel indent
    const int width = offset < t.size() ? fm.horizontalAdvance(t.at(offset)) : 1;
    return QRect(left, area.top() + (area.height() - fm.height()) / 2, width, fm.height());
}
