// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/menu_access.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QtMath>

namespace {

struct Mnemonic {
    const char* name;   // a menu's or an item's object name
    int letter;         // the caption's character that Alt (or, in an open menu, the key alone) chooses
};

// Distinct within each menu; each the first letter of a word where it can be.
constexpr Mnemonic Mnemonics[] = {
    {"MnuGame", 0},             // Игра
    {"MnuGameNewComp", 7},      // Игра с компьютером
    {"MnuGameNewNet", 8},       // Игра по сети
    {"MnuGameLevel", 1},        // Соперник: о
    {"MnuGameLevel1_0", 0},     // Обычный
    {"MnuGameLevel1_1", 0},     // Сильный
    {"MnuGameLevel1_2", 0},     // Мастер
    {"MnuGameRecord", 1},       // Статистика...: т
    {"MnuGameExit", 0},         // Выход
    {"MnuView", 0},             // Вид
    {"MnuViewSort", 0},         // Расположение ходов
    {"MnuViewSort1_0", 10},     // Последний вверху
    {"MnuViewSort1_1", 11},     // Последний внизу: н
    {"MnuViewMeColor", 0},      // Цвет Ваш
    {"MnuViewAdverColor", 5},   // Цвет соперника
    {"MnuHelp", 0},             // Справка
    {"MnuHelpShow", 0},         // Вызов справки
    {"MnuHelpAbout", 0},        // О программе...
};

// The colour items, the same in both submenus: Черный, Синий, Зеленый, Красный,
// Коричневый (о), Фиолетовый.
constexpr int ColorLetters[] = {0, 0, 0, 0, 1, 0};

void Mark(QAction* action, int letter)
{
    QString text = action->text();
    if (text.contains(QLatin1Char('&')) || letter >= text.size())
        return;   // marked already, or a caption that changed
    text.insert(letter, QLatin1Char('&'));
    action->setText(text);
}

// The desktop's style with menu bar items made taller by `pad` pixels.
class TallerBarItems : public QProxyStyle {
public:
    explicit TallerBarItems(int padding) : pad(padding) { setParent(qApp); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem)
            s.rheight() += pad;
        return s;
    }

private:
    const int pad;
};

// A font's size in pixels on `widget`'s screen, without loading its face.
qreal PixelSize(const QFont& font, const QWidget* widget)
{
    return font.pixelSize() > 0 ? qreal(font.pixelSize()) : font.pointSizeF() * widget->logicalDpiY() / 72.0;
}

// The bar's captions take `font`, the bar keeps the height the desktop gives a menu bar:
// that height is the desktop's measure, as on any desktop, and the window is that bar
// over the layout's client area. A font taller than the desktop's makes the bar taller.
// The desktop font's text height is the loaded face's at the desktop's size: giving the bar
// the desktop's font only to measure it loaded a second face and fontconfig's fallback
// list at every start (about 10 M instructions and 0.5 MB).
void SetBarFont(QMenuBar* bar, const QFont& font)
{
    bar->setFont(font);
    const qreal own = PixelSize(font, bar), desktop = PixelSize(QApplication::font("QMenuBar"), bar);
    if (own <= 0 || desktop <= own)
        return;
    const qreal text = QFontMetricsF(font, bar).height();
    const int pad = qCeil(text * desktop / own) - qCeil(text);
    if (pad <= 0)
        return;
    static QHash<int, QStyle*> styles;   // one for each pad, living as long as the program
    QStyle*& style = styles[pad];
    if (!style)
        style = new TallerBarItems(pad);
    bar->setStyle(style);
}

void MakeExclusive(QMenu* menu)
{
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    const auto items = menu->actions();
    for (QAction* item : items) {
        if (item->isCheckable())
            group->addAction(item);
    }
}

}   // namespace

void SetUpMenuAccess(QMainWindow* form)
{
    QMenuBar* bar = form->menuBar();
    // The desktop gives menus a font of their own; they take the window's, which is the
    // layout's. The menus are windows of their own and inherit nothing.
    SetBarFont(bar, form->font());
    const auto menus = form->findChildren<QMenu*>();
    for (QMenu* menu : menus)
        menu->setFont(form->font());
    for (const Mnemonic& m : Mnemonics) {
        const QString name = QLatin1String(m.name);
        if (auto* menu = form->findChild<QMenu*>(name))
            Mark(menu->menuAction(), m.letter);
        else if (auto* action = form->findChild<QAction*>(name))
            Mark(action, m.letter);
    }
    for (const char* colors : {"MnuViewMeColor1_%1", "MnuViewAdverColor1_%1"}) {
        for (int i = 0; i < 6; ++i) {
            if (auto* action = form->findChild<QAction*>(QString::fromLatin1(colors).arg(i)))
                Mark(action, ColorLetters[i]);
        }
    }
    for (const char* name : {"MnuViewSort", "MnuViewMeColor", "MnuViewAdverColor"}) {
        if (auto* menu = form->findChild<QMenu*>(QLatin1String(name)))
            MakeExclusive(menu);
    }

    // F10 opens the first menu wherever the focus is; Qt has no key of its own for it.
    auto* f10 = new QAction(form);
    f10->setObjectName(QStringLiteral("MenuBarKey"));
    f10->setShortcut(Qt::Key_F10);
    f10->setShortcutContext(Qt::WindowShortcut);
    form->addAction(f10);
    QObject::connect(f10, &QAction::triggered, bar, [bar] {
        const auto items = bar->actions();
        for (QAction* menu : items) {
            if (menu->isVisible() && menu->isEnabled() && menu->menu()) {
                bar->setActiveAction(menu);
                return;
            }
        }
    });
}
