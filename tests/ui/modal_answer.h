// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A test's answer to a message box, given as a real modal box gives it: only after a nested
// event loop has run while the box is open, so that whatever the box would hold up (or let
// through) behind it happens as with the real one.

#include "ui/message_box.h"

#include <QEventLoop>
#include <QTimer>

inline MsgAnswer AnswerAfterOpen(MsgAnswer answer)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    return answer;
}
