// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop_shell.h"

#include <QDesktopServices>

// Hands the URL to Qt's desktop services and returns their answer.
bool DesktopShell::Open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
