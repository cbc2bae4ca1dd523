// The baseline: a bare Qt main window of the game window's size, with a menu bar.
#include "bench/startup_probe.h"
#include "support/twips.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Игра"));
    window.setFixedSize(Px(6470), Px(5055));
    FirstPaintQuit quit(&window);
    window.show();
    return QApplication::exec();
}
