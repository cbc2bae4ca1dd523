// SPDX-License-Identifier: GPL-3.0-or-later
// The help window on the game's own help file and on a small fixture file, driven as a
// user drives it; and the help command that opens it, with its messages.
#include "help/help_launcher.h"
#include "help/help_window.h"
#include "ui/desktop_shell.h"
#include "tests/ui/accessibility_on.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QTreeWidget>

#include <atomic>
#include <memory>
#include <thread>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Drives the help window and the help command with key presses, mouse clicks and accessibility
// queries, and checks what a user or a screen reader gets back. The helpers look controls up by
// object name, so those names are a contract between the window and these tests. Addresses that
// leave the help file end in a list instead of the desktop. Accessibility events are caught by a
// handler that is global to the process, so a test puts it on just before the action it watches
// and takes it off afterwards. The two help files come from paths set by the build.
const QString GameHelp = QStringLiteral(TSIF_HELP_FILE);
const QString Fixture = QStringLiteral(TSIF_HELP_FIXTURE);

// Keeps the addresses the window hands out, in order. The function it returns holds a pointer to
// this object, so an Opened is declared before the window that uses it and is destroyed after it.
struct Opened {
    QList<QUrl> urls;
    HelpWindow::Opener Opener()
    {
        // Answers true to whatever comes, so the window takes the address as opened while nothing
        // is launched.
        return [this](const QUrl& url) {
            urls << url;
            return true;
        };
    }
};

// Ends the program when the control is missing, or is of another type, so callers use the result
// without a null check. QVERIFY would not do here: it returns without a value, which a function
// with a result cannot.
template <class T> T* Find(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Walks the tree from top to bottom, parents before their children, and puts one space before the
// text of an item that has a parent. An entry without a leading space is therefore a top-level
// one.
QStringList TreeTexts(QTreeWidget* tree, bool shownOnly = false)
{
    QStringList texts;
    // An item under a hidden parent does not count as hidden itself, so the parent is asked as
    // well. One level up is looked at, which suits a tree of entries with their pages below them.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (!shownOnly || (!(*it)->isHidden() && !((*it)->parent() && (*it)->parent()->isHidden())))
            texts << QString(QLatin1Char(' ')).repeated((*it)->parent() ? 1 : 0) + (*it)->text(0);
    return texts;
}

// When several rows have the same text, the first in tree order is taken; null when none has it.
QTreeWidgetItem* Item(QTreeWidget* tree, const QString& text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

// The path alone, without scheme or anchor: chm:/rules.html#draw gives /rules.html. A jump inside
// a page therefore does not show here; a test for one has to look at the fragment of the source.
QString Page(HelpWindow& w)
{
    return Find<QTextBrowser>(&w, "HelpBrowser")->source().path();
}

// The window's own messages, such as the one for a page that is not found, appear in the same
// browser, so they are read here too.
QString Shown(HelpWindow& w)
{
    return Find<QTextBrowser>(&w, "HelpBrowser")->toPlainText();
}

// Types text into w as key presses, as a Russian keyboard layout sends it.
void Type(QWidget* w, const QString& text)
{
    // The letters carry no key code, only their text, which is what a line edit inserts. Keys that
    // act by their code, such as Return or Backspace, go through QTest::keyClick instead.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // Sent straight to the widget, so typing works even when the box does not have the focus.
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Clicks the link whose text is anchorText as the user does, with the mouse.
void ClickLink(HelpWindow& w, const QString& anchorText)
{
    auto* browser = Find<QTextBrowser>(&w, "HelpBrowser");
    // Searches from the top of the page and ignores case, so the link's text must not occur
    // earlier on the page as ordinary text.
    const QTextCursor found = browser->document()->find(anchorText);
    // A failure here leaves this helper only; the calling test runs on until one of its own checks
    // fails.
    QVERIFY2(!found.isNull(), qPrintable(anchorText));
    QTextCursor inside(found);
    // One letter in, since the position before the first letter lies on the link's very edge. In
    // "deep" the click falls between d and e.
    inside.setPosition(found.selectionStart() + 1);
    browser->ensureCursorVisible();
    // The rectangle is in the viewport's coordinates, which is why the click below goes to the
    // viewport and not to the browser.
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

// The fixture's start page in an active help window, and the page as a screen reader has it.
struct ShownPage {
    // The order of these members matters: the window is built from opened, and members are
    // destroyed in reverse, so the window is gone before the list it writes to.
    Opened opened;
    HelpWindow w{opened.Opener()};
    QTextBrowser* browser = nullptr;
    // Not owned: Qt keeps the interface for the widget and drops it with the widget.
    QAccessibleInterface* page = nullptr;

    // Reports failure as a result for the caller to put into QVERIFY. Until it has returned true,
    // browser and page may still be null.
    bool Show()
    {
        if (!w.Load(Fixture))
            return false;
        w.show();
        // Being exposed is not enough: the keyboard focus that the tests check belongs to the
        // active window.
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        browser = Find<QTextBrowser>(&w, "HelpBrowser");
        page = QAccessible::queryAccessibleInterface(browser);
        return page != nullptr;
    }
};

}   // namespace

// QTest runs the private slots as test cases, and a slot whose name ends in _data supplies the
// rows for the slot named without it. Most tests keep the window as a local, so each starts with a
// fresh one and no history.
class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void gameHelpInRussian()
    {
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(GameHelp));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Цифролов — справка"));
        // The help must not block the game's own window while it is open.
        QCOMPARE(w.windowModality(), Qt::NonModal);
        QCOMPARE(Page(w), QStringLiteral("/index.html"));
        QVERIFY(Shown(w).contains(QStringLiteral("игра-поединок")));

        auto* contents = Find<QTreeWidget>(&w, "HelpContents");
        // Only the first three entries are compared, so pages added further down the contents do
        // not break the test.
        QCOMPARE(TreeTexts(contents).mid(0, 3),
                 (QStringList{"Цифролов", "Правила игры и подсчёт ответов", "Игра с компьютером"}));
        // The item's rectangle is in viewport coordinates, so the viewport gets the click.
        QTest::mouseClick(
            contents->viewport(), Qt::LeftButton, {},
            contents->visualItemRect(Item(contents, QStringLiteral("Правила игры и подсчёт ответов"))).center());
        QCOMPARE(Page(w), QStringLiteral("/rules.html"));
        QVERIFY(Shown(w).contains(QStringLiteral("Ничья")));

        // Matching these words without a leading space also shows that they are top-level entries
        // of the index and not pages listed under one.
        const QStringList keywords = TreeTexts(Find<QTreeWidget>(&w, "HelpIndex"));
        for (const char* k : {"Игра по сети", "Журнал ходов", "Ничья"})
            QVERIFY2(keywords.contains(QString::fromUtf8(k)), k);

        // The icon on the start page comes out of the file.
        auto* browser = Find<QTextBrowser>(&w, "HelpBrowser");
        // Asked for by its full address, without going through a page. Were nothing found, the
        // value would convert to a null image of size 0 by 0, so the size check also proves that
        // the image was there.
        const QImage icon =
            browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chm:/tsifrolov.png")))
                .value<QImage>();
        QCOMPARE(icon.size(), QSize(32, 32));
    }

    void indexFilterAndSearch()
    {
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(GameHelp));
        w.show();
        auto* index = Find<QTreeWidget>(&w, "HelpIndex");
        auto* filter = Find<QLineEdit>(&w, "HelpIndexFilter");
        // Typed in capitals while the entry is written "Ничья": the filter has to ignore case and
        // match the beginning of a word.
        Type(filter, QStringLiteral("НИЧ"));
        QCOMPARE(TreeTexts(index, true), QStringList{"Ничья"});
        // Return in the filter opens the page of the entry that is left, without a trip to the
        // list.
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(Page(w), QStringLiteral("/rules.html"));
        filter->clear();
        // With the filter empty no row may stay hidden, so the shown rows and all rows are the
        // same list.
        QCOMPARE(TreeTexts(index, true), TreeTexts(index));

        auto* text = Find<QLineEdit>(&w, "HelpSearchText");
        auto* results = Find<QListWidget>(&w, "HelpSearchResults");
        Type(text, QStringLiteral("чат"));
        QTest::keyClick(text, Qt::Key_Return);
        QStringList titles;
        for (int i = 0; i < results->count(); ++i)
            titles << results->item(i)->text();
        // Every page links to the chat page; the page itself comes first.
        QVERIFY2(!titles.isEmpty() && titles.first() == QStringLiteral("Чат"),
                 qPrintable(titles.join(QLatin1Char('|'))));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
        QCOMPARE(Page(w), QStringLiteral("/chat.html"));

        // Called directly, after a search that did find pages: the old results must go and the
        // status must say that there are none.
        w.Search(QStringLiteral("нетакогослова"));
        QCOMPARE(results->count(), 0);
        QCOMPARE(Find<QLabel>(&w, "HelpSearchStatus")->text(), QStringLiteral("Ничего не найдено"));
    }

    void linksBackAndForward()
    {
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(Fixture));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Fixture — справка"));
        QCOMPARE(Page(w), QStringLiteral("/start.html"));
        QVERIFY(Shown(w).contains(QStringLiteral("Ёлка и ежи")));
        QVERIFY(!Shown(w).contains(QStringLiteral("SCRIPTTEXT")));
        auto* back = Find<QAction>(&w, "HelpBack");
        auto* forward = Find<QAction>(&w, "HelpForward");
        // The first page opened must not leave a step behind it, or Back would lead nowhere.
        QVERIFY(!back->isEnabled());
        // A tool whose picture failed to load would still work, so its icon is checked by itself:
        // a missing one gives a null pixmap.
        for (const char* tool : {"HelpBack", "HelpForward", "HelpHome"})
            QVERIFY2(!Find<QAction>(&w, tool)->icon().pixmap(16).isNull(), tool);

        ClickLink(w, QStringLiteral("deep"));
        QCOMPARE(Page(w), QStringLiteral("/folder/deep.html"));
        QVERIFY(back->isEnabled());
        // The contents follow the page.
        QCOMPARE(Find<QTreeWidget>(&w, "HelpContents")->currentItem()->text(0), QStringLiteral("Вложенная"));
        // The link named "back" is an ordinary link and adds a step: the history is now start,
        // deep, start. So the Back button leads to the deep page, and Forward to the start page
        // again.
        ClickLink(w, QStringLiteral("back"));
        QCOMPARE(Page(w), QStringLiteral("/start.html"));
        back->trigger();
        QCOMPARE(Page(w), QStringLiteral("/folder/deep.html"));
        QVERIFY(forward->isEnabled());
        forward->trigger();
        QCOMPARE(Page(w), QStringLiteral("/start.html"));

        ClickLink(w, QStringLiteral("jump"));
        // A jump inside the page changes only the fragment, so the path alone could not tell
        // whether the click did anything.
        QCOMPARE(Find<QTextBrowser>(&w, "HelpBrowser")->source().fragment(), QStringLiteral("end"));
        // The link names a help file as well as a page; it has to open the page in this window
        // like a plain link.
        ClickLink(w, QStringLiteral("its"));
        QCOMPARE(Page(w), QStringLiteral("/folder/deep.html"));
        back->trigger();
        ClickLink(w, QStringLiteral("missing"));
        // A page that is not there still becomes the current one, with a message for its text. It
        // therefore takes a place in the history, and Back leaves it.
        QCOMPARE(Page(w), QStringLiteral("/missing.html"));
        QVERIFY(Shown(w).contains(QStringLiteral("не найдена")));
        back->trigger();

        // Out of the file: mail and the web go to the desktop; other schemes nowhere.
        for (const char* link : {"mail", "web", "script", "file"})
            ClickLink(w, QString::fromLatin1(link));
        // Four clicks leave two addresses, in the order clicked. The script and file links must
        // neither reach the opener nor, as the next check shows, move the page.
        QCOMPARE(opened.urls, (QList<QUrl>{QUrl(QStringLiteral("mailto:someone@example.org")),
                                           QUrl(QStringLiteral("http://127.0.0.1:1/page"))}));
        QCOMPARE(Page(w), QStringLiteral("/start.html"));
    }

    // The keys of a help viewer: Alt+Home, Backspace (where no box takes it), Ctrl+F, Esc.
    void viewerKeys()
    {
        Opened opened;
        // Made with new because the last Esc of the test destroys the window; a local would then
        // be destroyed a second time.
        auto* w = new HelpWindow(opened.Opener());
        // Turns null when the window is destroyed, which is how the end of the test sees it go.
        QPointer<HelpWindow> alive(w);
        QVERIFY(w->Load(Fixture));
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* browser = Find<QTextBrowser>(w, "HelpBrowser");
        ClickLink(*w, QStringLiteral("deep"));
        QCOMPARE(Page(*w), QStringLiteral("/folder/deep.html"));
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(Page(*w), QStringLiteral("/start.html"));
        QCOMPARE(QApplication::focusWidget(), browser);   // the reader stays in the page
        // Alt+Home was a step of its own in the history, so going back from it gives the deep page
        // again.
        QTest::keyClick(browser, Qt::Key_Backspace);
        QCOMPARE(Page(*w), QStringLiteral("/folder/deep.html"));
        // In a box Backspace deletes.
        auto* filter = Find<QLineEdit>(w, "HelpIndexFilter");
        // The filter is on the second tab, and a widget on a hidden tab cannot take the focus.
        Find<QTabWidget>(w, "HelpTabs")->setCurrentIndex(1);
        QVERIFY(filter->isClearButtonEnabled());   // as soon as it can be seen
        filter->setFocus();
        Type(filter, QStringLiteral("иг"));
        QTest::keyClick(filter, Qt::Key_Backspace);
        // Two letters less one. The unchanged page below shows that the key did not also act as
        // Back.
        QCOMPARE(filter->text(), QStringLiteral("и"));
        QCOMPARE(Page(*w), QStringLiteral("/folder/deep.html"));

        // Ctrl+F finds in the page as the word is typed; Esc closes the search, then the help.
        QTest::keyClick(browser, Qt::Key_Home, Qt::AltModifier);
        // The word looked for is on the start page, so the window had to go home first. The focus
        // is put in the page because closing the search has to return it there.
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_F, Qt::ControlModifier);
        auto* find = Find<QLineEdit>(w, "HelpFindText");
        QVERIFY(find->isVisible());
        // Waited for, since the focus may arrive only after events have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), find);
        Type(find, QStringLiteral("ежи"));
        // No Return was pressed: each letter typed searches again, and the match becomes the
        // page's selection.
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("ежи"));
        // Added to what is already in the box, so the search is now for "ежинет", which the page
        // does not have.
        Type(find, QStringLiteral("нет"));
        QCOMPARE(Find<QLabel>(w, "HelpFindStatus")->text(), QStringLiteral("Не найдено"));
        // Esc works in two steps. The first hides the search box and gives the focus back to the
        // page, and the window has to survive it; the second, sent to the page, closes the help.
        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(!find->isVisible());
        QCOMPARE(QApplication::focusWidget(), browser);
        QVERIFY(alive);
        QTest::keyClick(browser, Qt::Key_Escape);
        // Waited for, since a closed window may be destroyed only when the event loop runs again.
        QTRY_VERIFY(!alive);
    }

    // The page is a document a screen reader reads by lines, words and letters, with a
    // caret that the arrow keys move; a link chosen by Tab is the selection.
    void pageIsADocument()
    {
        ShownPage shown;
        QVERIFY(shown.Show());
        QTextBrowser* browser = shown.browser;
        QAccessibleInterface* page = shown.page;
        QCOMPARE(page->role(), QAccessible::Document);
        QVERIFY(page->state().readOnly && page->state().multiLine);
        QAccessibleTextInterface* text = page->textInterface();
        QVERIFY(text);
        // The pictures read as blanks, not as the object character that stands for them.
        const QString plain = browser->toPlainText().replace(QChar::ObjectReplacementCharacter, QLatin1Char(' '));
        // Makes sure that the page has a picture at all; without one the comparison of the two
        // texts would prove nothing about pictures.
        QVERIFY(browser->toPlainText().contains(QChar::ObjectReplacementCharacter));
        // One character was replaced by one character, so the lengths agree and an offset in the
        // accessible text is also a position in the document.
        QCOMPARE(text->characterCount(), int(plain.size()));
        QCOMPARE(text->text(0, text->characterCount()), plain);
        int start = -1, end = -1;
        const QString first = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
        // The call also writes the bounds of the line into start and end, and the checks that
        // follow rely on them.
        QCOMPARE(start, 0);
        QVERIFY(!first.trimmed().isEmpty() && plain.startsWith(first.trimmed()));
        const QString second = text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end);
        // The second line begins where the first one ends, so a reader going line by line neither
        // skips nor repeats a character.
        QCOMPARE(start, int(first.size()));
        QVERIFY(!second.isEmpty());
        // start still holds the offset of the second line, and what comes before it must be the
        // first line again, character for character.
        QCOMPARE(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end), first);
        // At the very end, where Qt's own search never returns.
        const int n = text->characterCount();
        // An offset equal to the count is one past the last character. The caret can stand there,
        // so the question has to be answered with some text and must not hang.
        QVERIFY(!text->textAtOffset(n, QAccessible::WordBoundary, &start, &end).isEmpty());
        QVERIFY(!text->textAtOffset(n, QAccessible::SentenceBoundary, &start, &end).isEmpty());

        browser->setFocus();
        browser->moveCursor(QTextCursor::Start);
        QTest::keyClick(browser, Qt::Key_Down);
        QCOMPARE(text->cursorPosition(), browser->textCursor().position());
        // The two positions would also agree if the key had done nothing, so the caret must have
        // left the start as well.
        QVERIFY(text->cursorPosition() > 0);
        browser->moveCursor(QTextCursor::Start);
        // From the start of the page Tab goes to the first link and selects it, so there is one
        // selection and its format is an anchor's.
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QVERIFY(browser->textCursor().charFormat().isAnchor());
        // The bounds reported to a screen reader must cut out the same text that the user sees
        // selected.
        QCOMPARE(text->text(start, end), browser->textCursor().selectedText());
    }

    // Each link of the page is a child of the document: a link with its text, its target
    // and its place, whose press follows it as a click does.
    void linksAreChildrenOfThePage()
    {
        ShownPage shown;
        QVERIFY(shown.Show());
        HelpWindow& w = shown.w;
        QTextBrowser* browser = shown.browser;
        QAccessibleInterface* page = shown.page;
        // Lists the links as name and target. A broken link is returned as a list holding one
        // message, since QVERIFY cannot be used where a value is returned; the comparison then
        // fails and prints it.
        const auto links = [page] {
            QStringList seen;
            for (int i = 0; i < page->childCount(); ++i) {
                QAccessibleInterface* link = page->child(i);
                // Checks the way down and the way up: a child must name the page as its parent and
                // be found again at the index it was taken from.
                if (link->role() != QAccessible::Link || link->parent() != page || page->indexOfChild(link) != i)
                    return QStringList{QStringLiteral("not a link of the page: %1").arg(i)};
                seen << link->text(QAccessible::Name) + QLatin1Char(' ') + link->text(QAccessible::Description);
            }
            return seen;
        };
        // The name anchor "end" is no link.
        QCOMPARE(links(),
                 (QStringList{"deep folder/deep.html", "mail mailto:someone@example.org", "web http://127.0.0.1:1/page",
                              "script javascript:alert(1)", "file file:///etc/hostname", "missing missing.html",
                              "its ms-its:fixture.chm::/folder/deep.html", "jump #end"}));

        // Its place is where the link is drawn, and a reader asking at a point finds it.
        for (int i = 0; i < page->childCount(); ++i) {
            QAccessibleInterface* link = page->child(i);
            const QRect at = link->rect();
            QVERIFY2(!at.isEmpty(), qPrintable(link->text(QAccessible::Name)));
            // The accessible rectangle is in screen coordinates, while anchorAt wants a point of
            // the viewport.
            const QPoint centre = browser->viewport()->mapFromGlobal(at.center());
            // Both give the target as the page writes it, not resolved, so a relative link stays
            // relative.
            QCOMPARE(browser->anchorAt(centre), link->text(QAccessible::Description));
            // The pointers themselves are compared, so asking by index and asking by point must
            // yield one and the same object for a link.
            QCOMPARE(page->childAt(at.center().x(), at.center().y()), link);
        }

        // Chosen by Tab, the link is the focused one.
        browser->setFocus();
        browser->moveCursor(QTextCursor::Start);
        QTest::keyClick(browser, Qt::Key_Tab);
        // Tab from the start chose the first link, and only that one may say that it is focused.
        QVERIFY(page->child(0)->state().focused);
        QVERIFY(!page->child(1)->state().focused);

        // A press does what the click does: a page of the file opens, mail goes to the desktop.
        QAccessibleInterface* deep = page->child(0);
        QVERIFY(deep->actionInterface());
        QCOMPARE(deep->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        deep->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Page(w), QStringLiteral("/folder/deep.html"));
        // The pointer was taken before the page changed and is still asked here. The interface
        // must therefore outlive its page until events are handled, or a screen reader holding it
        // would touch freed memory.
        QVERIFY(!deep->isValid());   // a link of the page left
        QCOMPARE(links(), QStringList{"back ../start.html"});
        QCoreApplication::processEvents();   // the former page's links go
        // The child is asked for afresh; deep is not used from here on, as the events just handled
        // may have freed it.
        page->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Page(w), QStringLiteral("/start.html"));
        // The second link of the start page is the mail one. Its address goes to the opener and
        // the page stays where it is.
        page->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(shown.opened.urls, QList<QUrl>{QUrl(QStringLiteral("mailto:someone@example.org"))});
        QCOMPARE(Page(w), QStringLiteral("/start.html"));
    }

    // Qt tells a screen reader nothing when Tab chooses a link: the link chosen takes the
    // reader's focus, and the page takes it back when the caret leaves the link.
    void linkChosenByTabTakesTheFocus()
    {
        QVERIFY(SwitchAccessibilityOn());
        ShownPage shown;
        QVERIFY(shown.Show());
        QTextBrowser* browser = shown.browser;
        browser->setFocus();
        browser->moveCursor(QTextCursor::Start);
        // The handler is a plain function pointer, so its lambda can capture nothing and the list
        // has to be static. A static list outlives the test, hence the clearing before use.
        static QStringList focused;
        focused.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            // An event need not have an interface behind it, so that is checked before its name is
            // asked for.
            if (e->type() == QAccessible::Focus && e->accessibleInterface())
                focused << e->accessibleInterface()->text(QAccessible::Name);
        });
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(focused, (QStringList{"deep", "mail"}));
        // The caret leaves the link, and the page itself is announced by its own name, so the list
        // gains a third entry.
        QTest::keyClick(browser, Qt::Key_Down);
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(focused, (QStringList{"deep", "mail", "Страница справки"}));
        // The keyboard focus never left the browser; only what a screen reader is told has moved
        // from link to link.
        QCOMPARE(QApplication::focusWidget(), browser);
    }

    // The rows are the ways to change the page from outside the contents, and in each of them the
    // user is in a widget other than the contents tree.
    void contentsFollowWithoutTheFocus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a link in the page") << "link";
        QTest::newRow("Alt+Home") << "home";
        QTest::newRow("an index entry") << "index";
        QTest::newRow("a search entry") << "search";
    }

    // The page shown is marked in the contents, but a screen reader is not told that the
    // contents took the focus: it would stop reading the page the user is in.
    void contentsFollowWithoutTheFocus()
    {
        QFETCH(QString, how);
        QVERIFY(SwitchAccessibilityOn());
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(GameHelp));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* browser = Find<QTextBrowser>(&w, "HelpBrowser");
        auto* contents = Find<QTreeWidget>(&w, "HelpContents");
        // Alt+Home has to start from another page: from the start page it would change nothing,
        // and the check that the page has moved would fail.
        if (how == u"home")
            w.ShowPage(HelpWindow::PageUrl(QStringLiteral("chat.html")));
        // The widget the user is in. It is given the focus now and must still have it after the
        // page has changed.
        QWidget* focus = browser;
        if (how == u"index") {
            Find<QTabWidget>(&w, "HelpTabs")->setCurrentIndex(1);
            focus = Find<QLineEdit>(&w, "HelpIndexFilter");
        } else if (how == u"search") {
            // Fills the result list by a direct call, so that there is an entry to choose in the
            // list.
            w.Search(QStringLiteral("правила"));
            focus = Find<QListWidget>(&w, "HelpSearchResults");
        }
        focus->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focus);

        static QList<QObject*> focused;
        // Empties the list and puts the handler on. It is used twice, once for each half of the
        // test, so that events of the first do not count in the second.
        const auto listen = [] {
            focused.clear();
            QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
                if (e->type() == QAccessible::Focus)
                    focused << e->object();
            });
        };
        // Only now, with the focus settled, so that the focus events of the preparation are not
        // counted.
        listen();
        const QString before = Page(w);
        if (how == u"link") {
            ClickLink(w, QStringLiteral("Правила игры и подсчёт ответов"));
        } else if (how == u"home") {
            QTest::keyClick(browser, Qt::Key_Home, Qt::AltModifier);
        } else if (how == u"index") {
            Type(focus, QStringLiteral("Ничья"));
            QTest::keyClick(focus, Qt::Key_Return);
        } else {
            auto* results = static_cast<QListWidget*>(focus);
            QVERIFY(results->count() > 0);
            results->setCurrentRow(0);
            QTest::keyClick(results, Qt::Key_Return);
        }
        // Taken off before the checks that follow, because a check that fails returns from the
        // test at once.
        QAccessible::installUpdateHandler(nullptr);
        QVERIFY2(Page(w) != before, qPrintable(before));
        QCOMPARE(QApplication::focusWidget(), focus);
        // Marked: selected and current, for when the user goes there.
        QTreeWidgetItem* marked = contents->currentItem();
        QVERIFY(marked && marked->isSelected());
        // Each entry of the contents keeps its page's address as data in the first column;
        // comparing paths shows that the marked entry is the one for the page now shown.
        QCOMPARE(marked->data(0, Qt::UserRole).toUrl().path(), Page(w));
        QVERIFY(!focused.contains(contents));
        // In the contents themselves the current item is told as ever.
        Find<QTabWidget>(&w, "HelpTabs")->setCurrentIndex(0);
        contents->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(contents->hasFocus());
        listen();
        // The counterpart of the check above: here the contents must report focus. Without it the
        // earlier check would also pass if no event ever reached the handler.
        QTest::keyClick(contents, Qt::Key_Down);
        QAccessible::installUpdateHandler(nullptr);
        QVERIFY(focused.contains(contents));
    }

    // The first file has only entries without children, the second has a parent too, so between
    // them both kinds of entry are covered.
    void contentsLeavesAreNotExpanded_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("pages side by side") << GameHelp;   // the game's: no entry holds others
        QTest::newRow("a page under a page") << Fixture;
    }

    // A page of the contents that holds no others is neither expanded nor expandable.
    void contentsLeavesAreNotExpanded()
    {
        QFETCH(QString, file);
        QVERIFY(SwitchAccessibilityOn());
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(file));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* contents = Find<QTreeWidget>(&w, "HelpContents");
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(contents);
        QStringList states;
        for (int i = 0; i < tree->childCount(); ++i) {
            QAccessibleInterface* item = tree->child(i);
            // The accessible tree may have children that are not entries, such as header cells;
            // they have no place in the comparison.
            if (!item || item->role() != QAccessible::TreeItem)
                continue;
            const QAccessible::State st = item->state();
            // Folds name and state into one string. A leaf gives its bare name, an open parent the
            // name followed by "expandable expanded".
            states << item->text(QAccessible::Name) + (st.expandable ? QStringLiteral(" expandable") : QString())
                          + (st.expanded ? QStringLiteral(" expanded") : QString());
        }
        // If no entry was reported at all, the test stops here with its own failure.
        QVERIFY(!states.isEmpty());
        for (QTreeWidgetItemIterator it(contents); *it; ++it) {
            const QString name = (*it)->text(0);
            // What is expected comes from the tree's own items, not from a written list, so the
            // test holds for whatever contents the file has. A parent has to be open as well as
            // expandable.
            const bool parent = (*it)->childCount() > 0;
            QVERIFY2(states.contains(parent ? name + QStringLiteral(" expandable expanded") : name),
                     qPrintable(states.join(QLatin1Char('|'))));
        }
    }

    // The search box keeps the focus; how the search went is spoken all the same.
    void searchResultIsSpoken()
    {
        QVERIFY(SwitchAccessibilityOn());
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(GameHelp));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        static QStringList spoken;
        spoken.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            QAccessibleInterface* iface = e->accessibleInterface();
            // Only a notification being shown counts as speech here; other events of the search,
            // such as changes in the result list, are passed over.
            if (e->type() == QAccessible::ObjectShow && iface && iface->role() == QAccessible::Notification)
                spoken << iface->text(QAccessible::Name);
        });
        auto* text = Find<QLineEdit>(&w, "HelpSearchText");
        text->setFocus();
        Type(text, QStringLiteral("чат"));
        QTest::keyClick(text, Qt::Key_Return);
        // Taken from the list, so the expected sentence follows the help's contents and need not
        // change when pages are added.
        const int found = Find<QListWidget>(&w, "HelpSearchResults")->count();
        QVERIFY(found > 0);
        w.Search(QStringLiteral("нетакогослова"));
        QAccessible::installUpdateHandler(nullptr);
        // One message for each search, in order: the exact list also rules out a result that is
        // spoken twice.
        QCOMPARE(spoken, (QStringList{QStringLiteral("Найдено страниц: %1").arg(found), "Ничего не найдено"}));
        QCOMPARE(QApplication::focusWidget(), text);
    }

    // The start page's picture, which has no text of its own, is not read as an object.
    void startPageReadsItsTitle()
    {
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(GameHelp));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(Find<QTextBrowser>(&w, "HelpBrowser"))->textInterface();
        QVERIFY(text);
        int start = -1, end = -1;
        // Trimmed because a line may come with its line end, and a picture elsewhere is read as a
        // blank.
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(), QStringLiteral("Цифролов"));
        QVERIFY(!text->text(0, text->characterCount()).contains(QChar::ObjectReplacementCharacter));
    }

    void imagesOnlyFromTheFile()
    {
        // A real image on disk that a page names: it must not show.
        const QString outside = QStringLiteral("/tmp/tsif-help-fixture-outside.png");
        // Three sizes tell the cases apart: 6 by 4 is the picture in the help file, 1 by 1 a
        // refused one, and 4 by 4 would be this one, read from the disk.
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(outside));
        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(Fixture));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTextDocument* doc = Find<QTextBrowser>(&w, "HelpBrowser")->document();
        // Asks the page's document, the same way that laying out the page asks for its images, so
        // names are resolved as they would be for the page now shown.
        auto image = [&](const char* name) {
            return doc->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name))).value<QImage>();
        };
        QCOMPARE(image("pic.png").size(), QSize(6, 4));
        // Refused: an empty image, never the one on disk.
        QCOMPARE(image("http://127.0.0.1:1/remote.png").size(), QSize(1, 1));
        QCOMPARE(image("file:///tmp/tsif-help-fixture-outside.png").size(), QSize(1, 1));
        QFile::remove(outside);
        // A page in a folder names images relative to itself.
        w.ShowPage(HelpWindow::PageUrl(QStringLiteral("folder/deep.html")));
        // Taken from folder/deep.html, the name leads one folder up to the picture at the root of
        // the file.
        QCOMPARE(image("../pic.png").size(), QSize(6, 4));

        // A keyword of two pages lists both under it.
        auto* index = Find<QTreeWidget>(&w, "HelpIndex");
        // The leading spaces mark the two pages as children of the keyword above them; "Ёлка" has
        // one page and so no children.
        QCOMPARE(TreeTexts(index), (QStringList{"Две страницы", " Начало & UTF-8", " Глубокая страница", "Ёлка"}));
        Type(Find<QLineEdit>(&w, "HelpIndexFilter"), QStringLiteral("елк"));
        // Typed with е and in small letters, the filter still finds the word with Ё: the two
        // letters count as one, and case does not matter.
        QCOMPARE(TreeTexts(index, true), QStringList{"Ёлка"});
    }

    // Names a page gives reach no file: a FIFO would block the game, a real image or
    // /etc/passwd would be read from outside the help file.
    void pageNamesReachNoFile()
    {
#ifndef Q_OS_LINUX
        QSKIP("watched with inotify");
#else
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        // Opening a FIFO for reading waits until someone opens it for writing, so code that merely
        // tried to load it as an image would stop there.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(dir.filePath(QStringLiteral("red.png"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a/b"))));
        const QString savedCwd = QDir::currentPath();
        // Two folders down on purpose: from here ../../red.png is the real picture. Were relative
        // names looked up from the current directory, the page below would find it.
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("a/b"))));
        // The directory belongs to the whole process, so it is restored on every way out of the
        // test, failed checks included.
        const auto back = qScopeGuard([&] { QDir::setCurrent(savedCwd); });

        Opened opened;
        HelpWindow w(opened.Opener());
        QVERIFY(w.Load(Fixture));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Non-blocking, so that the read at the end returns at once when nothing has happened.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto unwatch = qScopeGuard([&] { ::close(watch); });
        // Put on after the FIFO and the picture were made, so the test's own work in the folder
        // does not count as an opening.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN) >= 0);
        // Should the FIFO be opened after all, a writer frees it, so the test fails instead of hanging.
        std::atomic<bool> done{false};
        // Up to 400 steps of 10 ms. For the first 200, about 2 s, it only waits; after that it
        // opens the FIFO for writing at each step. Without blocking, such an open fails while
        // nobody reads, so it succeeds only if a reader is stuck there, and frees it.
        std::thread release([&] {
            for (int i = 0; i < 400 && !done; ++i) {
                QThread::msleep(10);
                if (i >= 200) {
                    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        });
        QElapsedTimer timer;
        timer.start();
        auto* browser = Find<QTextBrowser>(&w, "HelpBrowser");
        // Names the FIFO and the picture in several ways: by absolute path, by relative path, as a
        // file address and as a style sheet.
        browser->setHtml(QStringLiteral("<p>x</p><img src=\"%1\"><img src=\"%2\"><img src=\"../../red.png\">"
                                        "<img src=\"file://%2\"><img src=\"/etc/passwd\"><img src=\"../../etc/passwd\">"
                                        "<link rel=\"stylesheet\" href=\"%1\">")
                             .arg(fifo, dir.filePath(QStringLiteral("red.png"))));
        // Asking for the size makes the document lay itself out, and the grab paints it. Both
        // steps can ask for images, so both have to be over before the result is judged.
        browser->document()->size();
        browser->grab();
        QApplication::processEvents();
        // The thread is stopped and joined before the first check, because a check that fails
        // returns, and destroying a thread that is still joinable ends the program.
        done = true;
        release.join();
        // A reader stuck on the FIFO is freed only after about 2 s, so a blocked page shows up
        // here as too much time.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        char events[4096];
        // With no event waiting, a non-blocking read gives -1; one opening in the folder would
        // give a positive count of bytes.
        QCOMPARE(::read(watch, events, sizeof events), ssize_t(-1));   // nothing opened there
        // What the page shows are empty images, not the red one.
        const QImage shown = browser->viewport()->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                QVERIFY(shown.pixelColor(x, y) != QColor(Qt::red));
#endif
    }

    // Files that crash or hang CHMLib: the message (or the part that reads) within 2 s,
    // and the program goes on.
    void damagedFiles_data()
    {
        QTest::addColumn<QString>("file");
        // True also for a damaged file of which a part can still be read: such a file opens
        // without a message.
        QTest::addColumn<bool>("opens");
        QTest::newRow("zero window size") << "zero-window-size.chm" << false;
        QTest::newRow("zero resets per window") << "zero-resets-per-window.chm" << false;
        QTest::newRow("bad LZX version") << "bad-lzx-version.chm" << false;
        QTest::newRow("huge reset-table block length") << "huge-reset-block-length.chm" << false;
        QTest::newRow("empty chunk that is its own next") << "empty-chunk-is-its-own-next.chm" << false;
        QTest::newRow("chunk that is its own next") << "chunk-is-its-own-next.chm" << true;
        QTest::newRow("whole") << "whole.chm" << true;
    }
    void damagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(bool, opens);
        QWidget owner;
        DesktopShell shell;
        HelpCommand help(&owner, [&]() -> Shell& { return shell; });
        QElapsedTimer timer;
        // Started before the command, so the limit covers reading the file and bringing up the
        // window together.
        timer.start();
        const QString message = help.Show(file, QStringLiteral(TSIF_DAMAGED_HELP));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        if (!opens) {
            QCOMPARE(message, QStringLiteral("Ошибка при открытии файла справки ") + file);
            QVERIFY(!help.Window());
            // A refused file is done here; the checks below are for the files that open.
            return;
        }
        QCOMPARE(message, QString());
        QVERIFY(help.Window());
        // An open window is not enough: the start page must have come through, and the search
        // after it has to work on this file too.
        QVERIFY(Shown(*help.Window()).contains(QStringLiteral("Ёлка и ежи")));
        help.Window()->Search(QStringLiteral("ёлка"));
        // The wildcard matches any text, so this asks whether the search listed at least one page.
        QVERIFY(!Find<QListWidget>(help.Window(), "HelpSearchResults")
                     ->findItems(QStringLiteral("*"), Qt::MatchWildcard)
                     .isEmpty());
    }

    void pageUrls_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "rules.html"
                               << "chm:/rules.html";
        QTest::newRow("anchor") << "rules.html#draw"
                                << "chm:/rules.html#draw";
        QTest::newRow("folder") << "a/b.html"
                                << "chm:/a/b.html";
        // Steps above the root are dropped, not kept: ../../x.html ends as /x.html, so a name
        // cannot climb out of the file.
        QTest::newRow("above the root") << "../../x.html"
                                        << "chm:/x.html";
        // What stands before the double colon is dropped, the name of another help file included,
        // and the page is taken as one of this file. The next row does the same with a full path
        // and backslashes.
        QTest::newRow("ms-its") << "ms-its:Other.chm::/p.html"
                                << "chm:/p.html";
        QTest::newRow("MSITStore") << "mk:@MSITStore:C:\\h\\Other.chm::/d/p.htm"
                                   << "chm:/d/p.htm";
        // An address with a scheme of its own passes through unchanged.
        QTest::newRow("web") << "http://example.org/x"
                             << "http://example.org/x";
    }
    void pageUrls()
    {
        QFETCH(QString, local);
        QFETCH(QString, url);
        QCOMPARE(HelpWindow::PageUrl(local).toString(), url);
    }

    // The command behind F1: its messages, one window, Esc.
    void command()
    {
        QTemporaryDir dir;
        const QString exeDir = dir.filePath(QStringLiteral("exe"));
        QVERIFY(QDir().mkpath(exeDir + QStringLiteral("/help")));
        // The copy goes into the help folder only. The bare name Game.chm is then missing from the
        // program's folder, which the first message below needs.
        QVERIFY(QFile::copy(GameHelp, exeDir + QStringLiteral("/help/Game.chm")));
        QFile junk(exeDir + QStringLiteral("/Junk.chm"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // A file that exists but is no help file at all.
        junk.write(QByteArray(5000, 'x'));
        junk.close();
        QFile cut(exeDir + QStringLiteral("/Cut.chm"));
        QFile whole(GameHelp);
        QVERIFY(cut.open(QIODevice::WriteOnly) && whole.open(QIODevice::ReadOnly));
        // The first 2000 bytes of the real file: it begins as it should and breaks off.
        cut.write(whole.read(2000));
        cut.close();

        QWidget owner;
        DesktopShell shell;
        HelpCommand help(&owner, [&]() -> Shell& { return shell; });
        // The messages tell the cases apart: the folder is there but the file is not, the folder
        // itself is missing, or the name exists but cannot be opened as help.
        QCOMPARE(help.Show(QStringLiteral("Game.chm"), exeDir), QStringLiteral("Файл справки Game.chm не найден"));
        QCOMPARE(help.Show(QStringLiteral("nodir/Game.chm"), exeDir),
                 QStringLiteral("Не верный путь к файлу справки nodir/Game.chm"));
        for (const QString& bad :
             {QStringLiteral("Junk.chm"), QStringLiteral("Cut.chm"), QStringLiteral("help"), QString()})
            QCOMPARE(help.Show(bad, exeDir), QStringLiteral("Ошибка при открытии файла справки ") + bad);
        // None of the failed attempts may leave a window behind, not even a hidden one.
        QVERIFY(!help.Window());

        // A relative name with a folder is taken from the executable's folder, not from
        // the current directory.
        const QString savedCwd = QDir::currentPath();
        // From here help/Game.chm does not exist, as the help folder lies one level down, in exe.
        // The command can succeed only by starting from the folder it was given.
        QVERIFY(QDir::setCurrent(dir.path()));
        QCOMPARE(help.Show(QStringLiteral("help/Game.chm"), exeDir), QString());
        QDir::setCurrent(savedCwd);
        QPointer<HelpWindow> first = help.Window();
        QVERIFY(first && first->isVisible());
        // A modal window would lock the game for as long as the help is open.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowActive(first));
        first->showMinimized();
        // The same file spelled differently. The command must bring back the window it has,
        // restored from its minimised state, and not open a second one.
        QCOMPARE(help.Show(QStringLiteral("./help/Game.chm"), exeDir), QString());
        QCOMPARE(help.Window(), first.data());
        QVERIFY(!first->isMinimized());

        // The focus is in the search box of the side panel, not in the page, and no search within
        // the page is open, so a single Esc closes the help.
        QTest::keyClick(Find<QLineEdit>(first, "HelpSearchText"), Qt::Key_Escape);
        QTRY_VERIFY(!first);
        QVERIFY(!help.Window());
        // Once the window is gone the command must not hold on to it: the next call has to make a
        // new one.
        QCOMPARE(help.Show(QStringLiteral("help/Game.chm"), exeDir), QString());
        QVERIFY(help.Window() && help.Window() != nullptr);
    }
};

// Makes the QApplication that widgets need before any test runs; a main without a GUI would not do
// here.
QTEST_MAIN(TestHelpWindow)
#include "help_window_test.moc"
