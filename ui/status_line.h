// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The status line as a screen reader finds it: a status bar holding the status text and
// the move counter, so that "read the status bar" reads both parts, and a notification
// inside it that speaks what happened without moving the focus.
class StatusLine : public QWidget {
    Q_OBJECT
public:
    // Takes the two labels out of their parent into the status line, which spans the
    // parent's width on the labels' row; the labels keep where they stand on screen.
    StatusLine(QLabel* status, QLabel* counter);

    // Shown anew with text as its name, the notification is what a screen reader speaks
    // (state "showing" of a notification, whichever object has the focus). Texts announced
    // while one handler runs are spoken together, since each showing cuts off the last.
    void Announce(const QString& text);
    QWidget* Notification() const { return notice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* notice = nullptr;
    QString pending;   // announced since control last returned to the event loop
    QTimer turnOver;
};
