// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/shell.h"

#include <QDesktopServices>

// Hands url to Qt; true means the request was accepted, not that the program managed to open it.
bool DesktopShell::Open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
