// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWidget;

// The frame the window manager will put around a window that is not mapped yet, asked
// for with _NET_REQUEST_FRAME_EXTENTS where the manager supports it (X11, EWMH), so that
// the first mapped size is the final one. Empty where it cannot be known before mapping:
// no X11, no such manager, no answer within a short wait.
QMargins FrameExtentsBeforeMapping(QWidget* window);
