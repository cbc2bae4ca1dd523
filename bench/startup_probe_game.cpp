// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window, started as the program starts it, in a scratch directory.
#include "bench/startup_probe.h"
#include "support/app_identity.h"
#include "ui/main_window.h"
#include "ui/russian_translation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle());
    InstallRussianTranslation(app);
    AppIdentity id = AppIdentity::Running();
    if (argc > 1)
        id.Dir = QString::fromLocal8Bit(argv[1]);
    id.BaseName = QStringLiteral("tsifrolov");
    FormMain window(id);
    FirstPaintQuit quit(&window);
    window.show();
    return QApplication::exec();
}
