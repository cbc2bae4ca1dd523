// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/multi_line_text_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString ToWidget(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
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

} // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!setting)
            edited = true;
    });
}

QString MultiLineTextBox::Text() const
{
    // Only code changes a read-only box. An editable one is read from the widget, since its
    // change signal comes before the document's and so before edited is set.
    if (isReadOnly() && !edited)
        return logical;
    const QString now = toPlainText();
    return shownKnown && now == shown ? logical : FromWidget(now);
}

void MultiLineTextBox::SetText(const QString& text)
{
    if (text == Text())
        return;
    const QString old = logical;
    const qsizetype added = text.size() - old.size();
    // The new part may not complete a CR LF that the old text began or ended.
    const bool grown = isReadOnly() && !edited && added > 0;
    const bool appended = grown && text.startsWith(old) && !(old.endsWith(u'\r') && text.at(old.size()) == u'\n');
    const bool prepended = grown && !appended && text.endsWith(old)
        && !(old.startsWith(u'\n') && text.at(added - 1) == u'\r');
    // Set before the widget changes, for handlers of its change signal.
    logical = text;
    edited = false;
    setting = true;
    if (appended || prepended) {
        // A line added to a long move log: only the new line is laid out. Setting the whole
        // text again costs time in its length, so a long run of moves slowed to a standstill.
        document()->setUndoRedoEnabled(false);
        QTextCursor c(document());
        c.movePosition(appended ? QTextCursor::End : QTextCursor::Start);
        c.insertText(ToWidget(appended ? text.mid(old.size()) : text.left(added)));
        document()->setUndoRedoEnabled(true);
        // Where setting the text puts the caret.
        QTextCursor caret = textCursor();
        caret.setPosition(0);
        setTextCursor(caret);
        shownKnown = false;
    } else {
        setPlainText(ToWidget(text));
        shown = toPlainText();
        shownKnown = true;
    }
    setting = false;
}

// Each CR LF of the text is one character in the widget; a lone CR or LF is one too.
int MultiLineTextBox::SelStart() const
{
    const QString t = Text();
    const int widgetPos = textCursor().selectionStart();
    int i = 0;
    for (int w = 0; w < widgetPos && i < t.size(); ++w)
        i += t.mid(i, 2) == QLatin1String("\r\n") ? 2 : 1;
    return i;
}

void MultiLineTextBox::SetSelStart(int position)
{
    const QString t = Text();
    position = qBound(0, position, int(t.size()));
    int widgetPos = 0;
    for (int i = 0; i < position; ++widgetPos)
        i += t.mid(i, 2) == QLatin1String("\r\n") && i + 1 < position ? 2 : 1;
    QTextCursor c = textCursor();
    c.setPosition(qMin(widgetPos, document()->characterCount() - 1));
    setTextCursor(c);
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
    return ToWidget(crlf.left(cut));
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
        const bool text = !typed.isEmpty() && (typed[0].unicode() >= 32 || typed[0] == QLatin1Char('\n')
                                               || typed[0] == QLatin1Char('\t'));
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
    fitted.setCommitString(Fitting(event->commitString()), event->replacementStart(),
                           event->replacementLength());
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
