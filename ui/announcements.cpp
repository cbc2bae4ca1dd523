// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/announcements.h"

#include "ui/multi_line_text_box.h"
#include "ui/status_line.h"

#include <QAccessible>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// Line breaks read as pauses; the blanks that align the log's columns as one.
QString Spoken(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.simplified();
}

// A guess is a row of digits, not a quantity: a reader says "5678" as a number in
// thousands, so each log line's guess is spoken digit by digit. The boxes keep the text.
QString GuessesDigitByDigit(const QString& lines)
{
    QStringList out;
    for (const QString& line : lines.split(QChar::ParagraphSeparator)) {
        qsizetype digits = 0;
        while (digits < line.size() && line[digits].isDigit())
            ++digits;
        QStringList apart;
        for (qsizetype i = 0; i < digits; ++i)
            apart << QString(line[i]);
        out << apart.join(QLatin1Char(' ')) + line.mid(digits);
    }
    return out.join(QChar::ParagraphSeparator);
}

}   // namespace

Announcements::Announcements(StatusLine& statusLine, MultiLineTextBox& fromMe, MultiLineTextBox& fromAdver,
                             MultiLineTextBox& chatFromAdver, const QLabel& chatCaption, QObject* parent)
    : QObject(parent), line(statusLine), chat(chatFromAdver), chatLabel(chatCaption)
{
    WatchLog(fromMe);
    WatchLog(fromAdver);
    chatPause.setSingleShot(true);
    chatPause.setInterval(ChatPauseMs);
    connect(&chatPause, &QTimer::timeout, this, [this] { SpeakChat(chat.Text().size()); });
    connect(&chat, &QPlainTextEdit::textChanged, this, &Announcements::ChatChanged);
}

void Announcements::WatchLog(MultiLineTextBox& log)
{
    // A new line is inserted at either end without removing anything, and only it is
    // read, so a long log costs nothing more. A re-ordering replaces the whole text: the
    // document is emptied, then filled again at once; that filling is not news. Emptying
    // for a new game and the first line of that game come in separate handlers.
    auto replacing = std::make_shared<bool>(false);
    QTextDocument* doc = log.document();
    connect(doc, &QTextDocument::contentsChange, this, [this, &log, doc, replacing](int from, int removed, int added) {
        if (removed > 0 && doc->isEmpty()) {
            *replacing = true;
            QTimer::singleShot(0, this, [replacing] { *replacing = false; });
        }
        if (added <= 0 || removed > 0 || !QAccessible::isActive())
            return;
        if (*replacing) {
            *replacing = false;
            return;
        }
        QTextCursor c(doc);
        c.setPosition(from);
        c.setPosition(qMin(from + added, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        const QString text = Spoken(GuessesDigitByDigit(c.selectedText()));
        if (!text.isEmpty())
            line.Announce(log.accessibleDescription() + QStringLiteral(": ") + text);
    });
}

void Announcements::ChatChanged()
{
    // Without a screen reader listening nobody would hear it: no work on a long chat.
    if (!QAccessible::isActive())
        return;
    const QString text = chat.Text();
    if (!text.startsWith(chatSpoken)) {
        // The peer changed what was already spoken: speak again from where it differs.
        qsizetype same = 0;
        while (same < chatSpoken.size() && same < text.size() && chatSpoken[same] == text[same])
            ++same;
        chatSpoken.truncate(same);
    }
    const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n')) + 1;
    if (lineEnd > chatSpoken.size())
        SpeakChat(lineEnd);
    if (text.size() > chatSpoken.size())
        chatPause.start();
    else
        chatPause.stop();
}

void Announcements::SpeakChat(qsizetype end)
{
    const QString text = chat.Text();
    if (!text.startsWith(chatSpoken) || end <= chatSpoken.size())
        return;
    end = qMin(end, text.size());
    const QString news = Spoken(text.mid(chatSpoken.size(), end - chatSpoken.size()));
    chatSpoken = text.left(end);
    if (!news.isEmpty())
        line.Announce(chatLabel.text().trimmed() + QLatin1Char(' ') + news);
}
