// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtMath>

// Layouts are given in twips (1440 to the inch); at 96 device-independent pixels
// per inch, 15 twips make one pixel. Every position and size goes through here.
constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips)
{
    // Round half away from zero: the layouts' places lie on a pixel grid.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int ToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
