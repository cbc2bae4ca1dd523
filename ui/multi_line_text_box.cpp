// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/multi_line_text_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Control characters other than tabs and line breaks are shown as the replacement
// character: Qt draws them as nothing, so a peer's NUL or the code page's unassigned byte
// (U+0098) hid in the text. A mark takes the character's one place, so positions keep.
bool Hidden(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
}

QString ShowControls(QString text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return Hidden(c.unicode()); });
    for (qsizetype i = first - text.cbegin(); i < text.size(); ++i)
        if (Hidden(text.at(i).unicode()))
            text[i] = QChar::ReplacementCharacter;
    return text;
}

// Line breaks as the widget holds them, and copies them.
QString WidgetBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString ToWidget(QString text)
{
    return ShowControls(WidgetBreaks(std::move(text)));
}

QString FromWidget(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

// Length of a widget text once its line breaks are CR LF.
int CrLfLength(const QString& widgetText)
{
    return int(widgetText.size() + widgetText.count(QLatin1Char('\n')) + widgetText.count(QChar::ParagraphSeparator));
}

// Where a slice of text for the widget ends: at the first line break at or after n, a
// CR LF kept whole, or at the end.
qsizetype SliceEnd(const QString& text, qsizetype n)
{
    for (qsizetype i = qMax<qsizetype>(0, n - 1); i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return i + 1;
        if (text.at(i) == u'\r')
            return i + 1 < text.size() && text.at(i + 1) == u'\n' ? i + 2 : i + 1;
    }
    return text.size();
}

}   // namespace

// Characters in runs without a blank longer than a line can hold, the first run going on
// one of `before` characters (counted already once it is longer than LongRun).
qsizetype MultiLineTextBox::CountLongRuns(QStringView text, qsizetype before)
{
    qsizetype run = before, count = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
            continue;
        }
        ++run;
        if (run == LongRun + 1)
            count += before > LongRun ? 1 : run;
        else if (run > LongRun + 1)
            ++count;
    }
    return count;
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    setTabChangesFocus(true);
    // Changed other than through our calls (cleared, typed): the widget is the text now.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (setting)
            return;
        edited = true;
        pendingFront.clear();
        pendingBack.clear();
    });
}

// Whether Text() is the text last set by code. Only code changes a read-only box. An
// editable one is compared with the widget, since its change signal comes before the
// document's and so before edited is set.
bool MultiLineTextBox::TextIsLogical() const
{
    if (isReadOnly() && !edited)
        return true;
    return shownKnown && toPlainText() == shown;
}

QString MultiLineTextBox::Text() const
{
    return TextIsLogical() ? logical : FromWidget(toPlainText());
}

void MultiLineTextBox::SetText(const QString& text)
{
    if (text == Text())
        return;
    const QString old = logical;
    const bool grown = text.size() > old.size() && isReadOnly() && !edited;
    const qsizetype added = text.size() - old.size();
    for (const bool atEnd : {true, false}) {
        if (!grown || !(atEnd ? text.startsWith(old) : text.endsWith(old)))
            continue;
        const QString more = atEnd ? text.mid(old.size()) : text.left(added);
        if (Growable(more, atEnd)) {
            // Set before the widget changes, for handlers of its change signal.
            AddLogical(more, atEnd);
            if (pendingQueued || (atEnd && more.size() > SliceChars)) {
                // The widget is still taking an earlier text, or this is a long one: in slices.
                if (atEnd)
                    pendingBack.append(more);
                else
                    pendingFront.prepend(more);
                pendingCaretAtEnd = false;
                QueuePending();
            } else {
                InsertShown(atEnd ? QString() : more, atEnd ? more : QString());
                CaretToWidget(0);
            }
            return;
        }
    }
    // Set before the widget changes, for handlers of its change signal.
    logical = text;
    pairs.Reset(logical);
    longRunChars = CountLongRuns(text, 0);
    pendingFront.clear();
    pendingBack.clear();
    pendingCaretAtEnd = false;   // where setting the text puts it
    edited = false;
    setting = true;
    if (wordWrapMode() != WrapWanted()) {
        // Out before the switch: Qt lays out what the document holds again in the new mode,
        // half a second for a long word that is about to go.
        document()->clear();
        setWordWrapMode(WrapWanted());
    }
    // A long text goes into the widget in slices, one per turn of the event loop, each
    // ending at a line break, so that a peer's paste of thousands of lines does not stop
    // the window; Text() and the caret have it whole at once.
    const qsizetype cut = isReadOnly() ? SliceEnd(text, SliceChars) : text.size();
    setPlainText(ToWidget(cut < text.size() ? text.left(cut) : text));
    if (cut < text.size()) {
        pendingBack = text.mid(cut);
        pendingCaretAtEnd = false;
        QueuePending();
        shownKnown = false;
    } else {
        shown = toPlainText();
        shownKnown = true;
    }
    setting = false;
}

void MultiLineTextBox::clear()
{
    ShowPending(true);
    QPlainTextEdit::clear();
}

void MultiLineTextBox::setPlainText(const QString& text)
{
    if (!setting)
        ShowPending(true);
    QPlainTextEdit::setPlainText(text);
}

void MultiLineTextBox::AppendText(const QString& more)
{
    if (!Pend(more, true)) {
        SetText(Text() + more);
        SetSelStart(int(logical.size()));
    }
}

void MultiLineTextBox::PrependText(const QString& more)
{
    if (!Pend(more, false))
        SetText(more + Text());
}

// Whether more can go in without laying the old text out again: a read-only box holding
// what code set, and no CR LF split between the old text and the new.
bool MultiLineTextBox::Growable(const QString& more, bool atEnd) const
{
    if (!isReadOnly() || edited || more.isEmpty())
        return false;
    return atEnd ? !(logical.endsWith(u'\r') && more.startsWith(u'\n'))
                 : !(logical.startsWith(u'\n') && more.endsWith(u'\r'));
}

void MultiLineTextBox::AddLogical(const QString& more, bool atEnd)
{
    // Runs of the new part only; at the end it may go on the run the old text ends with.
    qsizetype tail = 0;
    if (atEnd) {
        while (tail <= LongRun && tail < logical.size() && !logical.at(logical.size() - 1 - tail).isSpace())
            ++tail;
    }
    longRunChars += CountLongRuns(more, tail);
    // The old text stays, and is laid out again if the mode changes.
    const bool wasSetting = std::exchange(setting, true);
    setWordWrapMode(WrapWanted());
    setting = wasSetting;
    if (atEnd) {
        pairs.Append(logical.size(), more);
        logical.append(more);
    } else {
        pairs.Prepend(more);
        logical.prepend(more);
    }
}

// Only the new part is laid out. Setting the whole text again costs time in its length,
// so a long run of moves slowed to a standstill.
void MultiLineTextBox::InsertShown(const QString& front, const QString& back)
{
    setting = true;
    document()->setUndoRedoEnabled(false);
    QTextCursor c(document());
    if (!front.isEmpty())
        c.insertText(ToWidget(front));
    if (!back.isEmpty()) {
        c.movePosition(QTextCursor::End);
        c.insertText(ToWidget(back));
    }
    document()->setUndoRedoEnabled(true);
    shownKnown = false;
    setting = false;
}

bool MultiLineTextBox::Pend(const QString& more, bool atEnd)
{
    if (!Growable(more, atEnd))
        return false;
    AddLogical(more, atEnd);
    if (atEnd)
        pendingBack.append(more);
    else
        pendingFront.prepend(more);
    pendingCaretAtEnd = atEnd;
    QueuePending();
    return true;
}

void MultiLineTextBox::QueuePending()
{
    if (pendingQueued)
        return;
    pendingQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { ShowPending(false); }, Qt::QueuedConnection);
}

void MultiLineTextBox::ShowPending(bool all)
{
    if (!pendingQueued)
        return;
    pendingQueued = false;
    if (pendingFront.isEmpty() && pendingBack.isEmpty())
        return;   // the widget was changed meanwhile and holds the text
    const QString front = std::exchange(pendingFront, QString());
    QString back;
    const qsizetype cut = all ? pendingBack.size() : SliceEnd(pendingBack, SliceChars);
    if (cut < pendingBack.size()) {
        back = pendingBack.left(cut);
        pendingBack.remove(0, cut);
    } else {
        back = std::exchange(pendingBack, QString());
    }
    InsertShown(front, back);
    if (pendingCaretAtEnd) {
        moveCursor(QTextCursor::End);
        if (pendingBack.isEmpty())
            KeepEndInView();
    } else {
        CaretToWidget(0);
    }
    if (!pendingBack.isEmpty())
        QueuePending();
}

// The mode of wrapping for the text held. Qt's default, at a word boundary or else
// anywhere, looks ahead for a boundary on every line of a word too long for one: a
// 65 000-character word took a second. Where the text holds more than a little of such
// words, they are broken anywhere, as a long word always is.
QTextOption::WrapMode MultiLineTextBox::WrapWanted() const
{
    return longRunChars > LongRunBudget ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void MultiLineTextBox::CaretToWidget(int widgetPosition)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, widgetPosition, document()->characterCount() - 1));
    setTextCursor(c);
}

// Each CR LF of the text is one character in the widget; a lone CR or LF is one too.
int MultiLineTextBox::SelStart() const
{
    if (pendingQueued && pendingCaretAtEnd && !(pendingFront.isEmpty() && pendingBack.isEmpty()))
        return int(logical.size());
    const_cast<MultiLineTextBox*>(this)->ShowPending(true);
    const int widgetPos = textCursor().selectionStart();
    if (TextIsLogical())
        return int(pairs.FromWidget(widgetPos));
    // Typed by the user: mapped once for this call, with no allocation per character.
    CrLfMap typed;
    typed.Reset(FromWidget(toPlainText()));
    return int(typed.FromWidget(widgetPos));
}

// The layout of a long text runs on after the caret went to its end, and the scroll range
// grows with it: once the event loop has turned, the thumb is put at the end again.
void MultiLineTextBox::KeepEndInView()
{
    QTimer::singleShot(0, this, [this] {
        if (textCursor().atEnd())
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    });
}

void MultiLineTextBox::SetSelStart(int position)
{
    if (TextIsLogical() && position >= logical.size()) {
        // The end also of what the widget takes in later turns.
        moveCursor(QTextCursor::End);
        pendingCaretAtEnd = true;
        if (!pendingQueued)
            KeepEndInView();
        return;
    }
    ShowPending(true);
    if (TextIsLogical()) {
        CaretToWidget(int(pairs.ToWidget(qMax(0, position))));
    } else {
        const QString t = FromWidget(toPlainText());
        CrLfMap typed;
        typed.Reset(t);
        CaretToWidget(int(typed.ToWidget(qBound(0, position, int(t.size())))));
    }
    ensureCursorVisible();
}

int MultiLineTextBox::Room() const
{
    if (maxLen <= 0)
        return INT_MAX;
    const QTextCursor c = textCursor();
    const int used = CrLfLength(toPlainText()) - CrLfLength(c.selectedText());
    return qMax(0, maxLen - used);
}

// The longest start of text that fits the room left, never splitting a CR LF.
QString MultiLineTextBox::Fitting(const QString& text) const
{
    const int room = Room();
    const QString crlf = FromWidget(ToWidget(text));
    if (crlf.size() <= room)
        return text;
    int cut = room;
    if (cut > 0 && crlf[cut - 1] == QLatin1Char('\r'))
        --cut;
    return WidgetBreaks(crlf.left(cut));
}

// A hidden box is not laid out, so a text received while its frame is hidden would show
// its start: the caret is made visible when the box is.
void MultiLineTextBox::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    ensureCursorVisible();
}

void MultiLineTextBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    emit GotFocus();
}

void MultiLineTextBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit LostFocus();
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && maxLen > 0 && !event->matches(QKeySequence::Paste)) {
        QString typed = event->text();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            typed = QStringLiteral("\n");
        const bool text =
            !typed.isEmpty()
            && (typed[0].unicode() >= 32 || typed[0] == QLatin1Char('\n') || typed[0] == QLatin1Char('\t'));
        if (text && Fitting(typed) != typed) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (maxLen <= 0 || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(Fitting(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source->hasText())
        return;
    const QString kept = Fitting(source->text());
    if (!kept.isEmpty())
        insertPlainText(kept);
}

// A text set by code goes to the clipboard as it is, not as shown: copied and sent again,
// it is the text received.
QMimeData* MultiLineTextBox::createMimeDataFromSelection() const
{
    if (!TextIsLogical())
        return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor c = textCursor();
    const qsizetype from = pairs.FromWidget(c.selectionStart()), to = pairs.FromWidget(c.selectionEnd());
    auto* mime = new QMimeData;
    mime->setText(WidgetBreaks(logical.mid(from, to - from)));
    return mime;
}
