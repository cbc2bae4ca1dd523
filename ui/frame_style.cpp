// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frame_style.h"

#include <QApplication>
#include <QCommonStyle>
#include <QGroupBox>
#include <QProxyStyle>
#include <QStyleOptionComplex>

namespace {

// The toolkit's plain drawing of a frame: an etched border with the caption on it, at the
// middle of the caption's height.
class PlainFrames : public QCommonStyle {
public:
    // QCommonStyle consults this hint when it places a group box's border, so the border follows
    // from the hint and needs no drawing code here.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_GroupBox_TextLabelVerticalAlignment)
            return Qt::AlignVCenter;
        return QCommonStyle::styleHint(hint, option, widget, returned);
    }
};

// Sends group boxes to plain and hands the other controls on to the desktop's style, which
// QProxyStyle wraps by default.
class FrameStyle : public QProxyStyle {
public:
    // The application owns the style and deletes it, so it must exist before the first frame is
    // styled.
    FrameStyle() { setParent(qApp); }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_GroupBox)
            plain.drawComplexControl(control, option, painter, widget);
        else
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // Must pick the same style as drawComplexControl, or the caption and contents would be placed
    // for one frame and drawn for another.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (control == CC_GroupBox)
            return plain.subControlRect(control, option, part, widget);
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

private:
    PlainFrames plain;
};

}   // namespace

void UseFrameStyle(QGroupBox* frame)
{
    // One style serves all frames, since setStyle doesn't take ownership.
    static FrameStyle* style = new FrameStyle;
    frame->setStyle(style);
}
