// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/line_control.h"

#include "ui/colors.h"
#include "ui/twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// A screen reader finds a separator, not an empty container.
QAccessibleInterface* LineFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("LineControl") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    return nullptr;
}

}   // namespace

LineControl::LineControl(quint32 colorValue, QWidget* parent) : QWidget(parent), value(colorValue)
{
    static const bool installed = [] {
        QAccessible::installFactory(LineFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::Place(int x1Twips, int x2Twips, int yTwips, int thicknessPx)
{
    // A pen of even width covers more of its rows above the line than below.
    setGeometry(Px(x1Twips), Px(yTwips) - thicknessPx / 2, Px(x2Twips) - Px(x1Twips), thicknessPx);
}

QColor LineControl::Color() const
{
    return ColorFromValue(value, palette());
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Color());
}
