// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up benchmark: a bare Qt main window of the game window's size,
// with the same three menus, their items and shortcuts, and the two labels of its status
// line, ending at its first paint as the game does.
#include "ui/twips.h"

#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// Puts the items into the menu as one exclusive choice: a QActionGroup is exclusive by default, so
// checking one item unchecks the others. The menu owns the group and frees it. The list must not
// be empty, since the first item is taken unconditionally.
void AddChoice(QMenu* menu, const QStringList& items)
{
    auto* group = new QActionGroup(menu);
    for (const QString& item : items) {
        QAction* a = menu->addAction(item);
        a->setCheckable(true);
        group->addAction(a);
    }
    group->actions().constFirst()->setChecked(true);
}

}   // namespace

// These figures are the divisor of the benchmark's ratios, so work added here makes the game look
// faster: 210 ms against 200 ms gives 1.05, against 210 ms 1.00.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* game = window.menuBar()->addMenu(QStringLiteral("Игра"));
    // No action is connected to anything; the items and shortcuts only cost what creating them
    // costs.
    game->addAction(QStringLiteral("Игра с компьютером"))->setShortcut(Qt::Key_F2);
    game->addAction(QStringLiteral("Игра по сети"))->setShortcut(Qt::Key_F3);
    AddChoice(game->addMenu(QStringLiteral("Соперник")),
              {QStringLiteral("Обычный"), QStringLiteral("Сильный"), QStringLiteral("Мастер")});
    game->addAction(QStringLiteral("Статистика..."));
    game->addSeparator();
    game->addAction(QStringLiteral("Выход"));
    QMenu* view = window.menuBar()->addMenu(QStringLiteral("Вид"));
    AddChoice(view->addMenu(QStringLiteral("Расположение ходов")),
              {QStringLiteral("Последний вверху"), QStringLiteral("Последний внизу")});
    view->addSeparator();
    const QStringList colours = {QStringLiteral("Черный"),  QStringLiteral("Синий"),      QStringLiteral("Зеленый"),
                                 QStringLiteral("Красный"), QStringLiteral("Коричневый"), QStringLiteral("Фиолетовый")};
    // Each call makes its own group, so the two colour menus keep separate choices from the same
    // list.
    AddChoice(view->addMenu(QStringLiteral("Цвет Ваш")), colours);
    AddChoice(view->addMenu(QStringLiteral("Цвет соперника")), colours);
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("Справка"));
    help->addAction(QStringLiteral("Вызов справки"))->setShortcut(Qt::Key_F1);
    help->addAction(QStringLiteral("О программе..."));

    auto* client = new QWidget(&window);
    client->setFixedSize(Px(6470), Px(5055));
    (new QLabel(QStringLiteral("Готов к игре"), client))->setGeometry(TwipsRect(60, 4800, 4695, 255));
    (new QLabel(client))->setGeometry(TwipsRect(4860, 4800, 1035, 255));
    window.setCentralWidget(client);
    // Must follow the filling of the menus, because the bar's height hint depends on its entries;
    // before show() its actual height is not yet laid out.
    window.setFixedSize(client->width(), window.menuBar()->sizeHint().height() + client->height());
    window.show();
    // Nothing here quits on a paint: started without the preloaded library, the loop runs until
    // the window is closed.
    return QApplication::exec();
}
