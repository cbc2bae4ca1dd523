// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/spoken_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Null leaves the object to Qt's other factories, so other widgets keep their usual interface.
QAccessibleInterface* NoticeFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("SpokenNotice") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

}   // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    // The first notice built installs the factory for the whole process.
    static const bool installed = [] {
        QAccessible::installFactory(NoticeFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setGeometry(0, 0, 0, 0);
    hide();
}

void SpokenNotice::Say(const QString& text)
{
    if (text.trimmed().isEmpty() || !QAccessible::isActive())
        return;
    // A widget already visible gets no new show event, so it is hidden first; the name is set
    // before show() announces it.
    hide();
    setAccessibleName(text);
    show();
}
