// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// An end of the program asked from outside it: SIGTERM (a shutdown, kill), SIGINT (Ctrl+C in
// a terminal) and SIGHUP (the terminal gone) on Unix; the console's Ctrl+C, close, log-off and
// shut-down events on Windows. Each comes to the GUI thread as one EndRequested(), which the
// window takes as the end of the desktop session. A second request while the first is being
// handled ends the process at once.
//
// Signals that were ignored when the program started (nohup, a background job) stay ignored.
// One instance at a time; while it lives it owns the handlers, and it puts back the ones it
// found when it goes.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether the handlers are in place (false for a second instance, or without a pipe).
    bool Active() const { return active; }

signals:
    void EndRequested();

private slots:
    void Arrived();

private:
    bool active = false;
    QSocketNotifier* notifier = nullptr;
};
