// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told on the accessibility bus by Qt's own AT-SPI bridge, on xcb,
// in a session of the test's own (reader_session.sh): where the focus is said to be while
// the help window is used and the server list picks an address, and what is spoken.
#include "help/help_window.h"
#include "tests/net/fake_discovery.h"
#include "tests/ui/modal_answer.h"
#include "tests/ui/reader_bus.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <memory>

namespace {

const QString GameHelp = QStringLiteral(TSIF_HELP_FILE);

template <class T> T* Find(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Whether the object at a bus path is w or stands inside it.
bool PathIn(const QString& path, QWidget* w)
{
    bool ok = false;
    const QAccessible::Id id = path.section(QLatin1Char('/'), -1).toUInt(&ok);
    QAccessibleInterface* target = QAccessible::queryAccessibleInterface(w);
    for (QAccessibleInterface* i = ok ? QAccessible::accessibleInterface(id) : nullptr; i; i = i->parent())
        if (i == target || i->object() == w)
            return true;
    return false;
}

}   // namespace

class ReaderBusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void contentsFollowWithoutTheFocus_data();
    void contentsFollowWithoutTheFocus();
    void pickedServerReturnsTheFocusToTheBox();
    void searchResultReachesTheReader();

private:
    // The bridge sends once the registry has told it of the reader: until a focus move
    // of w reaches the bus.
    bool Flowing(QWidget* a, QWidget* b)
    {
        return QTest::qWaitFor(
            [&] {
                bus.heard.clear();
                (a->hasFocus() ? b : a)->setFocus(Qt::TabFocusReason);
                QTest::qWait(50);
                bus.Settle();
                QCoreApplication::processEvents();
                return !bus.FocusedPaths().isEmpty();
            },
            10000);
    }

    ReaderBus bus;
};

void ReaderBusTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("runs on xcb with an accessibility bus: through reader_session.sh");
    const QString failed = bus.Listen();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void ReaderBusTest::contentsFollowWithoutTheFocus_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a link in the page") << "link";
    QTest::newRow("Alt+Home") << "home";
    QTest::newRow("an index entry") << "index";
    QTest::newRow("a search entry") << "search";
}

// The contents mark the page shown; the bus is told of no focus in them, so that a reader
// goes on reading the page (or the list) the user is in.
void ReaderBusTest::contentsFollowWithoutTheFocus()
{
    QFETCH(QString, how);
    HelpWindow help([](const QUrl&) { return true; });
    QVERIFY(help.Load(GameHelp));
    help.show();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    auto* browser = Find<QTextBrowser>(&help, "HelpBrowser");
    auto* contents = Find<QTreeWidget>(&help, "HelpContents");
    auto* tabs = Find<QTabWidget>(&help, "HelpTabs");
    if (how == u"home")
        help.ShowPage(HelpWindow::PageUrl(QStringLiteral("chat.html")));
    QWidget* focus = browser;
    if (how == u"index") {
        tabs->setCurrentIndex(1);
        focus = Find<QLineEdit>(&help, "HelpIndexFilter");
    } else if (how == u"search") {
        help.Search(QStringLiteral("правила"));
        focus = Find<QListWidget>(&help, "HelpSearchResults");
    }
    QVERIFY(Flowing(focus, help.findChild<QTabBar*>()));
    focus->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    QTest::qWait(50);
    bus.Settle();
    QCoreApplication::processEvents();
    bus.heard.clear();

    const QString before = browser->source().path();
    if (how == u"link") {
        const QTextCursor found = browser->document()->find(QStringLiteral("Правила игры и подсчёт ответов"));
        QVERIFY(!found.isNull());
        QTextCursor inside(found);
        inside.setPosition(found.selectionStart() + 1);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(inside).center());
    } else if (how == u"home") {
        QTest::keyClick(browser, Qt::Key_Home, Qt::AltModifier);
    } else if (how == u"index") {
        // Typed into the filter, then picked with the mouse: the focus stays in the filter.
        static_cast<QLineEdit*>(focus)->setText(QStringLiteral("Ничья"));
        auto* index = Find<QTreeWidget>(&help, "HelpIndex");
        QTreeWidgetItem* shown = nullptr;
        for (int i = 0; i < index->topLevelItemCount() && !shown; ++i)
            if (!index->topLevelItem(i)->isHidden())
                shown = index->topLevelItem(i);
        QVERIFY(shown);
        QTest::mouseClick(index->viewport(), Qt::LeftButton, {}, index->visualItemRect(shown).center());
        QCOMPARE(QApplication::focusWidget(), index);   // a click takes the focus
        focus = index;
    } else {
        auto* results = static_cast<QListWidget*>(focus);
        QListWidgetItem* other = nullptr;
        for (int row = 0; row < results->count() && !other; ++row)
            if (results->item(row)->data(Qt::UserRole).toUrl().path() != before)
                other = results->item(row);
        QVERIFY(other);
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(other).center());
    }
    QVERIFY2(browser->source().path() != before,
             qPrintable(before + QLatin1Char(' ') + QApplication::focusWidget()->objectName() + QLatin1Char(' ')
                        + Find<QLineEdit>(&help, "HelpIndexFilter")->text()));
    QCOMPARE(QApplication::focusWidget(), focus);
    QTest::qWait(50);
    bus.Settle();
    QCoreApplication::processEvents();
    QVERIFY(contents->currentItem() && contents->currentItem()->isSelected());
    for (const QString& path : bus.FocusedPaths())
        QVERIFY2(!PathIn(path, contents), qPrintable(bus.Dump()));
    for (const BusEvent& e : std::as_const(bus.heard))
        QVERIFY2(!(e.member == QLatin1String("Focus") && PathIn(e.path, contents)), qPrintable(bus.Dump()));

    // The same check sees a focus in the contents where there is one.
    tabs->setCurrentIndex(0);
    contents->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(contents->hasFocus());
    bus.heard.clear();
    QTest::keyClick(contents, Qt::Key_Down);
    QTest::qWait(50);
    bus.Settle();
    QCoreApplication::processEvents();
    const QStringList told = bus.FocusedPaths();
    QVERIFY2(!told.isEmpty() && PathIn(told.last(), contents), qPrintable(bus.Dump()));
}

// The list closes into the address box, which never lost the focus to it: the bus is told
// that the box has the focus, so a reader reads it with the address instead of the window.
void ReaderBusTest::pickedServerReturnsTheFocusToTheBox()
{
    QTemporaryDir dir;
    FormMain form(AppIdentity{dir.path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11});
    form.SetMessageBoxHandler([](const MsgRequest& r) {
        return AnswerAfterOpen(r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No);
    });
    FakeDiscovery fake;
    form.SetDiscovery(&fake);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F3);
    auto* client = Find<QRadioButton>(&form, "OptionServer_1");
    client->click();
    auto* address = Find<QLineEdit>(&form, "TextIPAdver");
    QTRY_COMPARE(QApplication::focusWidget(), address);
    QVERIFY(Flowing(address, client));
    address->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), address);
    address->clear();
    fake.SetServers({{u"alpha"_qs, u"192.0.2.5"_qs, 18300, 4, u"1.4.11"_qs}});
    QTest::keyClick(address, Qt::Key_Down);
    QAbstractItemView* popup = address->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    QTest::qWait(50);
    bus.Settle();
    QCoreApplication::processEvents();
    bus.heard.clear();
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(0, 0)).center());
    QCOMPARE(address->text(), u"192.0.2.5"_qs);
    QTRY_VERIFY(!popup->isVisible());
    QTest::qWait(100);
    bus.Settle();
    QCoreApplication::processEvents();
    const QStringList told = bus.FocusedPaths();
    QVERIFY2(!told.isEmpty() && told.last() == ReaderBus::PathOf(address), qPrintable(bus.Dump()));
}

// The search box keeps the focus; the count of pages found is a notification shown, which
// a reader speaks wherever the focus is.
void ReaderBusTest::searchResultReachesTheReader()
{
    HelpWindow help([](const QUrl&) { return true; });
    QVERIFY(help.Load(GameHelp));
    help.show();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    auto* text = Find<QLineEdit>(&help, "HelpSearchText");
    QVERIFY(Flowing(text, help.findChild<QTabBar*>()));
    text->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), text);
    bus.heard.clear();
    help.Search(QStringLiteral("чат"));
    QTest::qWait(50);
    bus.Settle();
    QCoreApplication::processEvents();
    QWidget* notice = Find<QWidget>(&help, "HelpNotice");
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(said->role(), QAccessible::Notification);
    QVERIFY(said->text(QAccessible::Name).startsWith(QStringLiteral("Найдено страниц: ")));
    const bool shown = std::any_of(bus.heard.cbegin(), bus.heard.cend(), [&](const BusEvent& e) {
        return e.member == QLatin1String("StateChanged") && e.kind == QLatin1String("showing") && e.detail1 == 1
               && e.path == ReaderBus::PathOf(notice);
    });
    QVERIFY2(shown, qPrintable(bus.Dump()));
    QCOMPARE(QApplication::focusWidget(), text);
}

QTEST_MAIN(ReaderBusTest)
#include "reader_bus_test.moc"
