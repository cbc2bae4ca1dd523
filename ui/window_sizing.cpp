// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_sizing.h"

#include "ui/twips.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int DesignClientHeight = 5055;   // twips, below the menu bar
constexpr int CounterWidth = 1035;         // twips

}   // namespace

WindowSizing::WindowSizing(QMainWindow& form, QWidget& clientArea, QLabel& statusLabel, QLabel& counterLabel)
    : window(form), client(clientArea), status(statusLabel), counter(counterLabel)
{}

void WindowSizing::AskFrameExtents()
{
    frameQuery.Ask(&window);
}

int WindowSizing::ClientWidthPx() const
{
    return Px(outerWidthTwips) - frameWidthPx;
}

int WindowSizing::ClientHeightPx() const
{
    return Px(DesignClientHeight);
}

void WindowSizing::SetOuterWidth(int twips)
{
    outerWidthTwips = twips;
    client.setFixedSize(ClientWidthPx(), ClientHeightPx());
    window.setFixedSize(ClientWidthPx(), window.menuBar()->sizeHint().height() + ClientHeightPx());
    StatusLayout();
}

void WindowSizing::CentreInClient(QWidget* widget) const
{
    const QRect r = widget->geometry();
    const float top = (float(ToTwips(ClientHeightPx())) - float(ToTwips(r.height()))) / 2.0f;
    const float left = (float(ToTwips(ClientWidthPx())) - float(ToTwips(r.width()))) / 2.0f;
    widget->move(Px(qRound(left)), Px(qRound(top)));
}

void WindowSizing::StatusLayout()
{
    if (window.isMinimized())
        return;
    const int width = Px(CounterWidth);
    const int left1 = ClientWidthPx() - width;
    const QRect r1 = counter.geometry();
    counter.setGeometry(left1, r1.top(), width, r1.height());
    const QRect r0 = status.geometry();
    status.setGeometry(r0.left(), r0.top(), qMax(0, left1 - r0.left()), r0.height());
}

void WindowSizing::Resized()
{
    TakeFrameWidth();
    StatusLayout();
}

void WindowSizing::Shown()
{
    TakeFrameWidth();
    if (shownOnce)
        return;
    // Still unmapped: where the manager tells its frame now, the first mapped size is the
    // final one and the window is not resized a moment later.
    managerFrame = frameQuery.Answer(&window);
    if (!managerFrame.isNull()) {
        frameWidthPx = managerFrame.left() + managerFrame.right();
        SetOuterWidth(outerWidthTwips);
    }
    shownOnce = true;
    CentreOnScreen();
}

// The outer window, title bar and borders included, is what stands centred.
void WindowSizing::CentreOnScreen()
{
    const QScreen* s = window.screen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry() != inner ? window.frameGeometry() : inner.marginsAdded(managerFrame);
    centredWithFrame = outer != inner;
    window.move(avail.x() + (avail.width() - outer.width()) / 2, avail.y() + (avail.height() - outer.height()) / 2);
}

void WindowSizing::TakeFrameWidth()
{
    if (!window.isVisible() || !window.windowHandle())
        return;
    const QMargins frame = window.windowHandle()->frameMargins();
    const int fw = qMax(0, frame.left() + frame.right());
    // Right after mapping Qt may not know yet the frame the manager has told already.
    if (fw != frameWidthPx && !(fw == 0 && !managerFrame.isNull())) {
        frameWidthPx = fw;
        SetOuterWidth(outerWidthTwips);
        // Where the window manager frames the window only after mapping, the first
        // centring saw no frame.
        if (shownOnce && !centredWithFrame)
            CentreOnScreen();
    }
}
