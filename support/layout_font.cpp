// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/layout_font.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

QString ResolveLayoutFamily()
{
    // Asked family by family: listing every installed family cost about 3 ms of each start.
    // Debian's URW fonts give Nimbus Sans both as OpenType (foundry UKWN) and as Type 1
    // (foundry urw); Qt takes the Type 1 face unless told the foundry, and it loads in
    // three times the time.
    for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                               "Nimbus Sans [UKWN]", "Nimbus Sans"}) {
        QString name = QLatin1String(family);
        if (!QFontDatabase::styles(name).isEmpty())
            return name;
    }
    return QGuiApplication::font().family();
}

} // namespace

QString LayoutFamily()
{
    static const QString family = ResolveLayoutFamily();
    return family;
}
