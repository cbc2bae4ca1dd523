// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_controls.h"

#include "ui/layout_font.h"
#include "ui/frame_style.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// Creates the layout's labels, buttons and fonts and sets up its frames, so that names, places and
// fonts are given in one way. Fonts take their family from LayoutFamily, and BoxFont is one fixed
// case of LayoutFont. New controls belong to the parent passed in.
QFont LayoutFont(qreal points, bool bold)
{
    QFont f(LayoutFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont BoxFont()
{
    return LayoutFont(9.75, true);
}

QString Indexed(const char* name, int index)
{
    return QLatin1String(name) + QLatin1Char('_') + QString::number(index);
}

void PlaceFrame(QGroupBox* frame, const char* name, const QRect& r)
{
    frame->setObjectName(QLatin1String(name));
    UseFrameStyle(frame);
    frame->setGeometry(r);
    // An explicit hide keeps the frame hidden when its parent is shown; it needs its own show.
    frame->hide();
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& r, Qt::Alignment align)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Keeps a caption with markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setGeometry(r);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& r)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(r);
    return button;
}

void SetTextColor(QWidget* box, const QColor& color)
{
    // With no colour group named, setColor covers the disabled and inactive states too.
    QPalette p = box->palette();
    p.setColor(QPalette::Text, color);
    box->setPalette(p);
}
