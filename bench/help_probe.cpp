// SPDX-License-Identifier: GPL-3.0-or-later
// help_probe FILE.chm|- : in a fresh process with a window up, as the game is at its first
// F1, times the help command until the help window has painted (FILE.chm), or the same
// window made empty, without a file (-). Prints "ms <time>".
#include "help/help_launcher.h"
#include "help/help_window.h"
#include "ui/desktop_shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>

namespace {

// Notes the window's first paint.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType())
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QMainWindow owner;
    owner.statusBar()->showMessage(QStringLiteral("Цифролов"));
    owner.resize(600, 400);
    owner.show();
    while (!owner.isVisible())
        QApplication::processEvents();
    QApplication::processEvents();

    PaintWatch watch;
    DesktopShell shell;
    HelpCommand help(&owner, [&]() -> Shell& { return shell; });
    QElapsedTimer timer;
    timer.start();
    QWidget* shown = nullptr;
    if (file == QLatin1String("-")) {
        auto* empty = new HelpWindow([](const QUrl&) { return true; });
        empty->installEventFilter(&watch);
        empty->show();
        shown = empty;
    } else {
        const QFileInfo info(file);
        app.installEventFilter(&watch);
        const QString error = help.Show(info.fileName(), info.absolutePath());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        shown = help.Window();
    }
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents);
    std::printf("ms %.3f\n", double(timer.nsecsElapsed()) / 1e6);
    if (shown != help.Window())
        delete shown;
    return 0;
}
