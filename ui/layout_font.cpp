// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_font.h"

#include <QFontDatabase>
#include <QApplication>

namespace {

QString ResolveLayoutFamily()
{
    // Asked family by family: listing every installed family costs about 3 ms of each start.
    // Debian's URW fonts give Nimbus Sans both as OpenType (foundry UKWN) and as Type 1
    // (foundry urw); Qt takes the Type 1 face unless told the foundry, and it loads in
    // three times the time.
#ifdef Q_OS_WIN
    // On Windows "MS Sans Serif" is a bitmap font; Microsoft Sans Serif is its outline
    // twin on every Windows. Under Wine without Windows' fonts the host's come through,
    // and Wine drops the "I" of "IP" from Liberation Sans at 8.25 pt: Nimbus Sans first.
    static constexpr const char* Families[] = {"Microsoft Sans Serif", "Arial", "Nimbus Sans", "Liberation Sans",
                                               "DejaVu Sans"};
#else
    static constexpr const char* Families[] = {"MS Sans Serif",   "Microsoft Sans Serif", "Arial",
                                               "Liberation Sans", "Nimbus Sans [UKWN]",   "Nimbus Sans"};
#endif
    for (const char* family : Families) {
        QString name = QLatin1String(family);
        if (!QFontDatabase::styles(name).isEmpty())
            return name;
    }
    return QGuiApplication::font().family();
}

}   // namespace

QString LayoutFamily()
{
    static const QString family = ResolveLayoutFamily();
    return family;
}

void MendUnresolvedSystemFonts()
{
#ifdef Q_OS_WIN
    // Qt takes the menus', boxes' and tooltips' fonts from the system ("MS Shell Dlg"
    // and its kind). Where no such face is installed, as under a Wine without its own
    // fonts, Qt falls back to a serif face: those take the layout's family instead.
    for (const char* widgetClass : {static_cast<const char*>(nullptr), "QMenu", "QMenuBar", "QMessageBox", "QTipLabel",
                                    "QStatusBar", "QComboMenuItem"}) {
        QFont font = QApplication::font(widgetClass);
        if (QFontDatabase::styles(font.family()).isEmpty()) {
            font.setFamily(LayoutFamily());
            QApplication::setFont(font, widgetClass);
        }
    }
#endif
}
