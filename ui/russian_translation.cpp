// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/russian_translation.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// One row of the table below. The pointers refer to string literals, which live as long as the
// program. OwnQtTexts turns each row into a hash entry, where context and source must match Qt's
// own strings byte for byte, ampersands included, or the row is never found.
struct QtText {
    const char* context;
    const char* source;
    const char* russian;
};

// Qt's texts by the context and source text Qt 6 looks them up with. A text that Qt
// renames would show in English again: the suite opens every such menu and checks.
constexpr QtText QtTexts[] = {
    // Context menus of one-line and multi-line text boxes.
    {"QLineEdit", "&Undo", "&Отменить действие"},
    {"QLineEdit", "&Redo", "&Повторить действие"},
    {"QLineEdit", "Cu&t", "&Вырезать"},
    {"QLineEdit", "&Copy", "&Копировать"},
    {"QLineEdit", "&Paste", "В&ставить"},
    {"QLineEdit", "Delete", "Удалить"},
    {"QLineEdit", "Select All", "Выделить всё"},
    {"QWidgetTextControl", "&Undo", "&Отменить действие"},
    {"QWidgetTextControl", "&Redo", "&Повторить действие"},
    {"QWidgetTextControl", "Cu&t", "&Вырезать"},
    {"QWidgetTextControl", "&Copy", "&Копировать"},
    {"QWidgetTextControl", "Copy &Link Location", "Копировать &адрес ссылки"},
    {"QWidgetTextControl", "&Paste", "В&ставить"},
    {"QWidgetTextControl", "Delete", "Удалить"},
    {"QWidgetTextControl", "Select All", "Выделить всё"},
    // Context menu of the scroll bars.
    {"QScrollBar", "Scroll here", "Прокрутить сюда"},
    {"QScrollBar", "Left edge", "К левому краю"},
    {"QScrollBar", "Top", "В начало"},
    {"QScrollBar", "Right edge", "К правому краю"},
    {"QScrollBar", "Bottom", "В конец"},
    {"QScrollBar", "Page left", "На страницу влево"},
    {"QScrollBar", "Page up", "На страницу вверх"},
    {"QScrollBar", "Page right", "На страницу вправо"},
    {"QScrollBar", "Page down", "На страницу вниз"},
    {"QScrollBar", "Scroll left", "Прокрутить влево"},
    {"QScrollBar", "Scroll up", "Прокрутить вверх"},
    {"QScrollBar", "Scroll right", "Прокрутить вправо"},
    {"QScrollBar", "Scroll down", "Прокрутить вниз"},
    // Actions a screen reader offers on a control, with their descriptions.
    {"QAccessibleActionInterface", "Press", "Нажать"},
    {"QAccessibleActionInterface", "Increase", "Увеличить"},
    {"QAccessibleActionInterface", "Decrease", "Уменьшить"},
    {"QAccessibleActionInterface", "ShowMenu", "Показать меню"},
    {"QAccessibleActionInterface", "SetFocus", "Перевести фокус"},
    {"QAccessibleActionInterface", "Toggle", "Переключить"},
    {"QAccessibleActionInterface", "Scroll Left", "Прокрутить влево"},
    {"QAccessibleActionInterface", "Scroll Right", "Прокрутить вправо"},
    {"QAccessibleActionInterface", "Scroll Up", "Прокрутить вверх"},
    {"QAccessibleActionInterface", "Scroll Down", "Прокрутить вниз"},
    {"QAccessibleActionInterface", "Previous Page", "Предыдущая страница"},
    {"QAccessibleActionInterface", "Next Page", "Следующая страница"},
    {"QAccessibleActionInterface", "Triggers the action", "Выполняет действие"},
    {"QAccessibleActionInterface", "Increase the value", "Увеличивает значение"},
    {"QAccessibleActionInterface", "Decrease the value", "Уменьшает значение"},
    {"QAccessibleActionInterface", "Shows the menu", "Показывает меню"},
    {"QAccessibleActionInterface", "Sets the focus", "Переводит фокус"},
    {"QAccessibleActionInterface", "Toggles the state", "Переключает состояние"},
    {"QAccessibleActionInterface", "Scrolls to the left", "Прокручивает влево"},
    {"QAccessibleActionInterface", "Scrolls to the right", "Прокручивает вправо"},
    {"QAccessibleActionInterface", "Scrolls up", "Прокручивает вверх"},
    {"QAccessibleActionInterface", "Scrolls down", "Прокручивает вниз"},
    {"QAccessibleActionInterface", "Goes back a page", "Переходит на страницу назад"},
    {"QAccessibleActionInterface", "Goes to the next page", "Переходит на следующую страницу"},
    // Role names the desktop's accessibility bridge gives for the program's objects.
    {"QSpiAccessibleBridge", "application", "приложение"},
    {"QSpiAccessibleBridge", "frame", "окно"},
    {"QSpiAccessibleBridge", "dialog", "диалог"},
    {"QSpiAccessibleBridge", "alert message", "предупреждение"},
    {"QSpiAccessibleBridge", "menu bar", "строка меню"},
    {"QSpiAccessibleBridge", "popup menu", "меню"},
    {"QSpiAccessibleBridge", "menu item", "пункт меню"},
    {"QSpiAccessibleBridge", "separator", "разделитель"},
    {"QSpiAccessibleBridge", "filler", "заполнитель"},
    {"QSpiAccessibleBridge", "panel", "панель"},
    {"QSpiAccessibleBridge", "grouping", "группа"},
    {"QSpiAccessibleBridge", "label", "надпись"},
    {"QSpiAccessibleBridge", "text", "текст"},
    {"QSpiAccessibleBridge", "push button", "кнопка"},
    {"QSpiAccessibleBridge", "radio button", "переключатель"},
    {"QSpiAccessibleBridge", "check box", "флажок"},
    {"QSpiAccessibleBridge", "scroll bar", "полоса прокрутки"},
    {"QSpiAccessibleBridge", "status bar", "строка состояния"},
    {"QSpiAccessibleBridge", "notification", "уведомление"},
    {"QSpiAccessibleBridge", "link", "ссылка"},
    {"QSpiAccessibleBridge", "graphic", "изображение"},
    {"QSpiAccessibleBridge", "tool tip", "подсказка"},
    {"QSpiAccessibleBridge", "unknown", "неизвестно"},
};

// Answers Qt's requests for texts from a hash filled once in the constructor, with no translation
// file behind it. After construction the hash is only read. A text without a row gets a null
// string, which sends Qt on to the next installed translator.
class OwnQtTexts : public QTranslator {
public:
    explicit OwnQtTexts(QObject* parent) : QTranslator(parent)
    {
        // The Russian literals are decoded as UTF-8. If two rows had the same context and source,
        // the later one would replace the earlier.
        for (const QtText& t : QtTexts)
            texts.insert(Key(t.context, t.source), QString::fromUtf8(t.russian));
    }

    // The disambiguation and the plural count are ignored, so texts that differ only in these get
    // the same Russian words. A text that needs plural forms cannot be served from this table.
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !source)
            return QString();
        // For a missing key value() gives a null QString, not merely an empty one. Qt takes null
        // as "not translated" and asks the next translator, while a row with an empty Russian text
        // would count as an answer and show blank.
        return texts.value(Key(context, source));
    }
    // A QTranslator that has loaded no file reports itself empty, and installTranslator sends no
    // LanguageChange event for an empty one. This table loads none, so it has to say that it has
    // content.
    bool isEmpty() const override { return false; }

private:
    static QByteArray Key(const char* context, const char* source)
    {
        // The zero byte cannot occur inside either C string, so it marks where the context ends.
        // Without it "ab" with "c" and "a" with "bc" would both give "abc"; with it the keys
        // differ.
        return QByteArray(context) + '\0' + QByteArray(source);
    }
    QHash<QByteArray, QString> texts;
};

// The application object owns the table, and the pointer turns null by itself when that object is
// destroyed. A later application in the same process then gets a table of its own instead of a
// dangling pointer.
QPointer<OwnQtTexts> ownTexts;   // the table, once installed

}   // namespace

void InstallRussianTranslation(QCoreApplication& app)
{
    InstallRussianTranslation(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void InstallRussianTranslation(QCoreApplication& app, const QString& qtFolder)
{
    // The table goes in first and does not depend on the folder, so its texts are Russian even
    // when the second step finds no file.
    InstallOwnRussianTexts(app);
    InstallQtRussianTexts(app, qtFolder);
}

void InstallOwnRussianTexts(QCoreApplication& app)
{
    // A second call changes nothing, so the table is in Qt's list once, whichever of the install
    // functions ran before.
    if (ownTexts)
        return;
    ownTexts = new OwnQtTexts(&app);
    QCoreApplication::installTranslator(ownTexts);
}

// Puts Qt's file below the table, whether or not the table is installed yet: if it comes later, it
// goes on top by being the last. Each call that finds a file adds one more translator.
void InstallQtRussianTexts(QCoreApplication& app, const QString& qtFolder)
{
    auto* qt = new QTranslator(&app);
    // The locale form of load() tries the most specific name first, such as qtbase_ru_RU.qm, and
    // then shorter ones such as qtbase_ru.qm.
    if (!qt->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                  qtFolder)) {
        // A missing file is not an error: the table still answers for its own texts. The unused
        // translator is deleted here, or it would stay with the application until exit.
        delete qt;
        return;
    }
    QCoreApplication::installTranslator(qt);
    // The table is asked first: the last installed is, so it goes on top again.
    if (ownTexts) {
        // Installing puts a translator at the front without looking for an earlier entry, so it is
        // removed first to avoid being listed twice. With the table in place the order goes from
        // (qt, table) to (qt) and then to (table, qt). Removing does not delete it.
        QCoreApplication::removeTranslator(ownTexts);
        QCoreApplication::installTranslator(ownTexts);
    }
}
