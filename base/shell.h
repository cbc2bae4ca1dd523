// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// The desktop shell that opens a file or a mailto: link in the user's program for it.
// Tests put a recording fake in its place.
class Shell {
public:
    virtual ~Shell() = default;
    // Asks the desktop to open url; false when it could not. Never waits for the program.
    virtual bool Open(const QUrl& url) = 0;
};
