// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/shell.h"

// The real desktop shell (QDesktopServices).
class DesktopShell : public Shell {
public:
    bool Open(const QUrl& url) override;
};
