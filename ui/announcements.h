// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class MultiLineTextBox;
class QLabel;
class StatusLine;

// What a blind player must hear without moving the focus, spoken through the status
// line's notification: each line added to a move log (the score of a guess, named by the
// log's description), and the opponent's chat. The chat arrives whole at every keystroke
// of the peer, so it is spoken a line at a time when the peer ends a line, and what stands
// after the last line break once the peer has paused. Nothing is done while no screen
// reader listens.
class Announcements : public QObject {
    Q_OBJECT
public:
    static constexpr int ChatPauseMs = 1500;

    Announcements(StatusLine& line, MultiLineTextBox& fromMe, MultiLineTextBox& fromAdver,
                  MultiLineTextBox& chatFromAdver, const QLabel& chatLabel, QObject* parent = nullptr);

private:
    void WatchLog(MultiLineTextBox& log);
    void ChatChanged();
    void SpeakChat(qsizetype end);

    StatusLine& line;
    MultiLineTextBox& chat;
    const QLabel& chatLabel;
    QString chatSpoken;   // the start of the chat text already spoken
    QTimer chatPause;
};
