// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/winsock.h"

#include <QString>

// The status texts and captions of network play that the wire format leaves unreported.
struct NetTexts {
    static QString ConnectFailure(Winsock::ConnectFailure reason);
    static QString WaitingForNumber();
    static QString ChatCut();
    static QString ChatWaitingCaption();
    static QString ChatCaption();
};
