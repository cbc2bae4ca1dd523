// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/frame_extents.h"

#include <QMargins>

class QLabel;
class QMainWindow;
class QWidget;

// The main window's fixed size and the status line that spans it. Code sets only the
// outer width, frame included; the client area is that less the real frame, which is
// known only once the window manager has framed the window, and the window's size
// follows whenever the frame becomes known or changes. The window forwards its events.
class WindowSizing {
public:
    // The status text and the move counter share the line below the frames.
    WindowSizing(QMainWindow& window, QWidget& client, QLabel& status, QLabel& counter);

    // While the window is still being built, so that the answer is there by the first show.
    void AskFrameExtents();

    void SetOuterWidth(int twips);
    int ClientWidthPx() const;
    int ClientHeightPx() const;
    // A widget of the client area centred in it, as twips round.
    void CentreInClient(QWidget* widget) const;

    // The status text reaches up to the move counter, which ends at the right edge.
    void StatusLayout();
    // The window's resize and show events, after the base class has had them.
    void Resized();
    void Shown();
    // On a move and on activation: a window manager reports its frame only after mapping.
    void TakeFrameWidth();

private:
    void CentreOnScreen();

    QMainWindow& window;
    QWidget& client;
    QLabel& status;
    QLabel& counter;
    int outerWidthTwips = 0;
    int frameWidthPx = 0;   // left plus right border, known once shown
    bool shownOnce = false;
    bool centredWithFrame = false;   // centred once the outer size was known
    FrameExtentsQuery frameQuery;
    QMargins managerFrame;   // told by the window manager before mapping, if it could
};
