// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A frame of the layout: a group box with no check box. Qt's group box takes the desktop's
// button-press keys for its check box even when it has none, and GNOME's theme counts
// Return and Enter among them; the frame would then swallow the Enter that a box inside it
// leaves to the window's default button. Keys go on to the window, as through any widget.
class LayoutFrame : public QGroupBox {
public:
    LayoutFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

protected:
    bool event(QEvent* event) override;
};
