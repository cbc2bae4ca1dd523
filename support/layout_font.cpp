// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/layout_font.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

QString ResolveLayoutFamily()
{
    // A family found at several foundries is listed once per foundry, as "Name [foundry]".
    QStringList installed = QFontDatabase::families();
    for (QString& name : installed)
        name = name.section(QStringLiteral(" ["), 0, 0);
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans"}) {
        for (const QString& name : installed) {
            if (name.compare(QLatin1String(family), Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return QGuiApplication::font().family();
}

} // namespace

QString LayoutFamily()
{
    static const QString family = ResolveLayoutFamily();
    return family;
}
