// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Qt raises accessibility events only while a screen reader is listening, and the
// offscreen platform of the tests has none: QAccessible::setActive only tells observers.
// Qt's own accessibility tests switch the platform's flag through this private API.
inline bool SwitchAccessibilityOn()
{
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility* accessibility = platform ? platform->accessibility() : nullptr;
    if (accessibility)
        accessibility->setActive(true);
    return QAccessible::isActive();
}
