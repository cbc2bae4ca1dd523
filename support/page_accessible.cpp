// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/page_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Presents a QTextEdit to assistive technology as a read-only document, queried by text offset.
// ExposeAsDocument records the page's class name and installs PageFactory, which answers Qt's
// later requests for an object of that class with a PageAccessible. The interface keeps no copy of
// the text: queries go to the live widget, and line queries end in LineAt. Caret and selection are
// the page's own text cursor, so changing them here moves what the user sees.
class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageAccessible(QTextEdit* page) : QAccessibleWidget(page, QAccessible::Document) {}

    QTextEdit* Page() const { return static_cast<QTextEdit*>(widget()); }
    // Rebuilt from the whole document on each call. toPlainText swaps separators for newlines one
    // for one, so an index into this string is also a cursor position.
    QString Plain() const { return Page()->document()->toPlainText(); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The result travels as void*, so the cast to the second base has to happen here: that
        // base sits at a different address from the first.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // The scroll bars are the page's own business; the text is what is read.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // QAccessibleTextInterface: offsets are the document's positions, one for each
    // character and one for each line break between paragraphs, as in its plain text.
    void selection(int index, int* start, int* end) const override
    {
        const QTextCursor c = Page()->textCursor();
        *start = *end = 0;
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return Page()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        // textCursor returns a copy, so the change takes effect only through setTextCursor.
        // Clearing leaves the caret where it was.
        QTextCursor c = Page()->textCursor();
        c.clearSelection();
        Page()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        // start becomes the anchor and end the caret, so 7 and 3 select backwards; selection()
        // still reports 3 to 7.
        QTextCursor c = CursorAt(start);
        c.setPosition(Clamped(end), QTextCursor::KeepAnchor);
        Page()->setTextCursor(c);
    }
    int cursorPosition() const override { return Page()->textCursor().position(); }
    void setCursorPosition(int position) override { Page()->setTextCursor(CursorAt(position)); }
    QString text(int start, int end) const override { return Plain().mid(start, end - start); }
    int characterCount() const override { return int(Plain().size()); }
    QRect characterRect(int offset) const override
    {
        // cursorRect answers in viewport coordinates, while accessibility clients work in screen
        // coordinates; offsetAtPoint maps the other way.
        const QRect r = Page()->cursorRect(CursorAt(offset));
        return QRect(Page()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Page()->cursorForPosition(Page()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int) override { Page()->setTextCursor(CursorAt(start)); Page()->ensureCursorVisible(); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = offset;
        *end = qMin(offset + 1, characterCount());
        return QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const int n = characterCount();
        // -1 stands for the end of the text and -2 for the caret. Both are resolved before the
        // line branch, because LineAt would clamp either to 0.
        if (offset == -1 || offset == -2)
            offset = offset == -1 ? n : cursorPosition();
        if (type == QAccessible::LineBoundary)
            return LineAt(offset, start, end);
        // At the very end the item is the one that ends there; Qt's own search for it
        // never returns.
        const bool item = type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary
                          || type == QAccessible::ParagraphBoundary;
        if (item && n > 0 && offset >= n)
            offset = n - 1;
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        int s = 0, e = 0;
        LineAt(offset, &s, &e);
        if (s <= 0) {
            *start = *end = -1;
            return QString();
        }
        return LineAt(s - 1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        // A line's end is exclusive and so is the next line's start: in the same text offset 1
        // gives end 3, and LineAt(3) returns 3 to 5.
        int s = 0, e = 0;
        LineAt(offset, &s, &e);
        if (e >= characterCount()) {
            *start = *end = -1;
            return QString();
        }
        return LineAt(e, start, end);
    }

private:
    // The count itself is allowed, being the caret's place after the last character. QTextCursor
    // refuses a position out of range and stays where it was, so offsets are brought into range
    // first.
    int Clamped(int offset) const { return qBound(0, offset, characterCount()); }
    QTextCursor CursorAt(int offset) const
    {
        QTextCursor c(Page()->document());
        c.setPosition(Clamped(offset));
        return c;
    }

    // The line as laid out on screen, its line break included.
    QString LineAt(int offset, int* start, int* end) const
    {
        const int n = characterCount();
        if (n == 0) {
            *start = *end = -1;
            return QString();
        }
        offset = qBound(0, offset, n);
        const QTextBlock block = Page()->document()->findBlock(qMin(offset, n));
        const QTextLayout* layout = block.layout();
        int from = block.position();
        int to = block.position() + block.length();   // the paragraph's break included
        if (layout && layout->lineCount() > 0) {
            const QTextLine line = layout->lineForTextPosition(qMin(offset - block.position(), block.length() - 1));
            if (line.isValid()) {
                from = block.position() + line.textStart();
                // Layout offsets count from the paragraph's start. In a paragraph at 10 with
                // length 12, a last line starting at 6 runs from 16 to 22.
                const bool last = line.lineNumber() == layout->lineCount() - 1;
                to = last ? block.position() + block.length() : from + line.textLength();
            }
        }
        // The last paragraph's length counts a closing break that the plain text lacks: for "ab",
        // a break and "cd" this turns 6 into 5.
        to = qMin(to, n);
        *start = from;
        *end = to;
        return text(from, to);
    }
};

// By the page's class, which Qt asks for before its bases, and once the object is whole.
QString& PageClass()
{
    static QString name;
    return name;
}

QAccessibleInterface* PageFactory(const QString& className, QObject* object)
{
    // Returning nullptr leaves the object to Qt's other factories and its built-in interfaces.
    auto* page = qobject_cast<QTextEdit*>(object);
    if (page && !PageClass().isEmpty() && className == PageClass())
        return new PageAccessible(page);
    return nullptr;
}

} // namespace

void ExposeAsDocument(QTextEdit* page)
{
    // A static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(PageFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // page must not be null and must be fully constructed, or metaObject would name a base class.
    // One name is held, so a page of another class replaces it.
    PageClass() = QString::fromLatin1(page->metaObject()->className());
    // The arrow keys move a caret through the page, so that there is something to read.
    page->setTextInteractionFlags(page->textInteractionFlags() | Qt::TextSelectableByKeyboard);
}
