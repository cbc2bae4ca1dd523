// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/shell.h"

#include <QPointer>
#include <QString>

#include <functional>

class HelpWindow;
class QWidget;

// The file that AppHelpFile names: a relative name (bare or with folders) is taken from
// exeDir, the folder of the executable, whatever the current directory; an absolute path
// as it stands. message is the text for the message box when that file cannot be the
// help file (the name is shown as AppHelpFile holds it), else empty.
struct HelpFileLocation {
    QString path;
    QString message;
};
HelpFileLocation LocateHelpFile(const QString& AppHelpFile, const QString& exeDir);

// The message for a help file that was found but cannot be opened or read.
QString HelpFileUnreadable(const QString& AppHelpFile);

// The message for the shell's result on opening the help file (2 file not found, 3 path
// not found, any other value up to 32 an error), or empty above 32.
QString HelpShellMessage(long long result, const QString& AppHelpFile);

// Opens the help file through the shell. Returns the text to show in a message box with
// the exclamation icon, or an empty string when the shell took the file.
QString OpenHelpFile(const QString& AppHelpFile, const QString& exeDir, Shell& shell);

// The help command (F1): on Windows the system's viewer through the shell; elsewhere the
// program's own help window, one at a time, raised again while it is open. A viewer that
// ends at once, after Show has returned, is told through report.
class HelpCommand {
public:
    HelpCommand(QWidget* owner, std::function<Shell&()> shell, std::function<void(const QString&)> report = {});
    ~HelpCommand();
    // The message for the box, or empty when the help is on screen.
    QString Show(const QString& AppHelpFile, const QString& exeDir);
    // The open help window, or null.
    HelpWindow* Window() const;

private:
    QWidget* owner;
    std::function<Shell&()> shell;
    std::function<void(const QString&)> report;
    QPointer<HelpWindow> window;
};
