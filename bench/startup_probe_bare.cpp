// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline: a bare Qt main window of the game window's size, with the same three
// menus and one line of status text, so both probes pay for the first drawn text.
#include "bench/startup_probe.h"
#include "support/twips.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"Игра", "Вид", "Справка"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    auto* status = new QLabel(QStringLiteral("Готов к игре"), &window);
    status->setGeometry(TwipsRect(60, 4800, 4695, 255));
    window.setFixedSize(Px(6470), Px(5055));
    FirstPaintQuit quit(&window);
    window.show();
    return QApplication::exec();
}
