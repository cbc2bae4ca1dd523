// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <cmath>

namespace {

void AddPixels(QIcon& icon, const QString& path)
{
    // Stored uncompressed, so this is the resource's own bytes, not a copy.
    const QByteArray pixels = QResource(path).uncompressedData();
    // A square image of four bytes a pixel.
    const int side = int(std::lround(std::sqrt(double(pixels.size()) / 4)));
    if (side == 0 || qsizetype(side) * side * 4 != pixels.size())
        return;
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side, qsizetype(side) * 4,
                       QImage::Format_RGBA8888_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));   // a deep copy
}

}   // namespace

QIcon WindowIcon()
{
    QIcon icon;
    AddPixels(icon, QStringLiteral(":/icons/tsifrolov-32.rgba"));
    AddPixels(icon, QStringLiteral(":/icons/tsifrolov-64.rgba"));
    return icon;
}
