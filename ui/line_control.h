// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <QtGlobal>

// A horizontal line of a given pixel thickness in a colour value (0x00BBGGRR or a
// system colour, which is looked up at each paint and so follows the colour scheme).
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(quint32 colorValue, QWidget* parent = nullptr);

    // From (x1, y) to (x2, y) in twips; thickness in pixels, centred on y as a pen is.
    void Place(int x1Twips, int x2Twips, int yTwips, int thicknessPx);

    QColor Color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 value;
};
