// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/crlf_map.h"

#include <QPlainTextEdit>
#include <QString>

// A multi-line text box whose text is the exact string the game and the peer see, with
// CR LF line ends. QPlainTextEdit keeps paragraphs and gives back "\n", so the text set
// by code is kept as it was given and the widget only shows it; what the user types is
// read back with CR LF. Positions and the maximum length count in that CR LF text.
// Control characters other than tabs and line breaks in a text set by code show as the
// replacement character; Text() and what is copied have the characters themselves.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    QString Text() const;
    // Changes the widget (and so emits textChanged) only when the text differs.
    void SetText(const QString& text);
    // A move log's new line, at a cost independent of the log's length. Text() and the
    // caret have it at once; the widget takes the lines of one turn of the event loop
    // together, so a flood of moves lays out and scrolls once per turn, not once per line.
    // Appending puts the caret at the end and scrolls to it; prepending leaves it at the
    // start, where SetText puts it.
    void AppendText(const QString& more);
    void PrependText(const QString& more);
    // The widget's own, after the lines it has not shown yet: clearing an empty document
    // reports no change, which would bring them back.
    void clear();
    void setPlainText(const QString& text);

    // The caret as a position in Text(); the box scrolls to show it.
    int SelStart() const;
    void SetSelStart(int position);

    // At most n characters typed or pasted; 0 means no limit.
    void SetMaxLength(int n) { maxLen = n; }
    int MaxLength() const { return maxLen; }

signals:
    void GotFocus();
    void LostFocus();

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool TextIsLogical() const;
    bool Growable(const QString& more, bool atEnd) const;
    void AddLogical(const QString& more, bool atEnd);
    void InsertShown(const QString& front, const QString& back);
    bool Pend(const QString& more, bool atEnd);
    void CaretToWidget(int widgetPosition);
    void ShowPending(bool all);
    void QueuePending();
    void KeepEndInView();
    QTextOption::WrapMode WrapWanted() const;
    static qsizetype CountLongRuns(QStringView text, qsizetype before);
    static constexpr qsizetype SliceChars = 8192;
    static constexpr qsizetype LongRun = 32;   // more than a line of the box holds
    static constexpr qsizetype LongRunBudget = 2048;
    int Room() const;
    QString Fitting(const QString& text) const;

    QString logical;   // the text last set by code
    CrLfMap pairs;     // of logical
    QString shown;     // what the widget held right after that, when shownKnown
    bool shownKnown = true;
    bool edited = false;   // changed since, other than through SetText
    bool setting = false;
    QString pendingFront;   // lines in logical that the widget has not taken yet
    QString pendingBack;
    bool pendingCaretAtEnd = false;
    bool pendingQueued = false;
    qsizetype longRunChars = 0;   // in logical, by CountLongRuns
    int maxLen = 0;
};
