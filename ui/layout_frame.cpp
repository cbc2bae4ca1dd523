// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_frame.h"

#include <QEvent>

// Passes key events around QGroupBox's own handling as long as the frame cannot be checked; other
// events take the usual way.
bool LayoutFrame::event(QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && !isCheckable())
        return QWidget::event(event);
    return QGroupBox::event(event);
}
