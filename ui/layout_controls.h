// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

class QColor;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// Builders for the controls of the window's layout: each control gets the layout's name
// as its object name and the layout's place in its parent.

// The layout's face: MS Sans Serif, whose widths its places are measured in, or where it is
// missing the first of its look-alikes of similar width, so that captions fit their places.
QFont LayoutFont(qreal points, bool bold);
// The bold face of the number, address and log boxes.
QFont BoxFont();

// Array items are named Name_index (Label1_2, OptionServer_0).
QString Indexed(const char* name, int index);

// A frame starts hidden; each phase shows the ones it uses.
void PlaceFrame(QGroupBox* frame, const char* name, const QRect& r);
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& r,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// Enter reaches a button only through the window's default, never by a button's own
// auto-default.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QRect& r);

template <class Control> Control* Place(Control* control, const QString& name, const QRect& r)
{
    control->setObjectName(name);
    control->setGeometry(r);
    return control;
}

void SetTextColor(QWidget* box, const QColor& color);
