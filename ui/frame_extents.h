// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QMargins>

class QWidget;

// The frame the window manager will put around a window that is not mapped yet, asked
// for with _NET_REQUEST_FRAME_EXTENTS where the manager supports it (X11, EWMH), so that
// the first mapped size is the final one. Asked while the window is still being built and
// read just before mapping, the manager's answer (about 1.5 ms under openbox) costs no
// waiting. Empty where it cannot be known before mapping: no X11, no such manager, no
// answer within a short wait.
class FrameExtentsQuery {
public:
    void Ask(QWidget* window);
    // Of the same window; empty at once if its native window was made anew meanwhile.
    QMargins Answer(const QWidget* window);

private:
    unsigned window = 0;   // the native window asked for, 0 when nothing was asked
    unsigned property = 0;
    QElapsedTimer asked;
};
