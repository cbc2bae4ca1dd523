// SPDX-License-Identifier: GPL-3.0-or-later
// Every text Qt itself supplies to the program is Russian without Qt's translations.
#include "tests/ui/modal_answer.h"
#include "ui/form_about.h"
#include "ui/main_window.h"
#include "ui/russian_translation.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// What a menu shows, without the shortcut keys ("Ctrl+C" names keys, not words).
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    // Qt puts the shortcut after a tab, so "&Copy\tCtrl+C" gives "&Copy". Separators are left out
    // so that the counts checked later mean real entries.
    for (const QAction* a : menu.actions()) {
        if (!a->isSeparator())
            captions << a->text().section(QLatin1Char('\t'), 0, 0);
    }
    return captions;
}

// Returns the texts holding at least one Latin letter, so an empty result is a pass. A single
// letter is enough: a Russian caption with a Latin access key would be listed too.
QStringList English(const QStringList& texts)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList found;
    for (const QString& t : texts) {
        if (t.contains(latin))
            found << t;
    }
    return found;
}

// The menu a right click opens, whether the control pops it up or runs it modally.
QStringList ContextMenuOf(QWidget* w)
{
    QStringList captions;
    // Queued before the event is sent: a menu run modally keeps sendEvent from returning, so only
    // a timer firing inside the menu's own loop can read and close it.
    QTimer::singleShot(0, w, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            captions = Captions(*menu);
            menu->close();
        }
    });
    const QPoint at(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
    // For a menu that is only popped up, sendEvent returns at once and the timer fires here. It
    // writes to a local by reference, so it must run before the return. If no menu opened, the
    // list stays empty and the callers fail on that.
    QTest::qWait(1);
    return captions;
}

class FakeShell : public Shell {
public:
    bool Open(const QUrl&) override { return true; }
};

}   // namespace

class RussianTextsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void contextMenus();
    void screenReaderActions();

private:
    QTemporaryDir noQtTranslations;   // as on a system without qt6-translations-l10n
    // Declared before the form, so it is destroyed after it and the directory outlives the window
    // using it.
    QTemporaryDir dir;
    std::unique_ptr<FormMain> form;
};

void RussianTextsTest::initTestCase()
{
    InstallRussianTranslation(*qApp, noQtTranslations.path());
    form =
        std::make_unique<FormMain>(AppIdentity{dir.path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11});
    form->SetMessageBoxHandler([](const MsgRequest&) { return AnswerAfterOpen(MsgAnswer::No); });
    // The network set-up: the wide window, and every frame built.
    form->findChild<QAction*>(QStringLiteral("MnuGameNewNet"))->trigger();
    for (QGroupBox* frame : form->findChildren<QGroupBox*>())
        frame->show();
    form->show();
    // A failure here makes Qt Test skip the other test functions, which all need this window.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void RussianTextsTest::contextMenus()
{
    int menus = 0;
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        // Qt's standard menu drops the editing entries in a read-only box, so each box is tried in
        // both states.
        for (bool readOnly : {false, true}) {
            const bool was = box->isReadOnly();
            box->setReadOnly(readOnly);
            box->setText(QStringLiteral("12"));
            box->selectAll();
            const QStringList captions = ContextMenuOf(box);
            // Put back before the checks, because a failing QVERIFY2 leaves the function at once.
            box->setReadOnly(was);
            QVERIFY2(!captions.isEmpty(), qPrintable(box->objectName()));
            QVERIFY2(English(captions).isEmpty(),
                     qPrintable(box->objectName() + QLatin1String(": ") + English(captions).join(u'|')));
            ++menus;
        }
    }
    for (QPlainTextEdit* box : form->findChildren<QPlainTextEdit*>()) {
        box->setPlainText(QStringLiteral("1234  1б  0к  (1)"));
        box->selectAll();
        const QStringList captions = ContextMenuOf(box->viewport());
        QVERIFY2(!captions.isEmpty(), qPrintable(box->objectName()));
        QVERIFY2(English(captions).isEmpty(),
                 qPrintable(box->objectName() + QLatin1String(": ") + English(captions).join(u'|')));
        ++menus;
        for (QScrollBar* bar : {box->verticalScrollBar(), box->horizontalScrollBar()}) {
            const QStringList barCaptions = ContextMenuOf(bar);
            // Qt's standard scroll bar menu has seven entries: scroll here, two ends, two pages
            // and two single steps.
            QVERIFY2(barCaptions.size() >= 7, qPrintable(box->objectName()));
            QVERIFY2(English(barCaptions).isEmpty(), qPrintable(English(barCaptions).join(u'|')));
            ++menus;
        }
    }
    // Keeps the loops from passing on nothing. A line edit counts two menus and a multi-line box
    // three, so seven and two of them make 14 + 6 = 20.
    QVERIFY(menus >= 20);
}

// The actions a screen reader lists for each control, in the main window and in About.
void RussianTextsTest::screenReaderActions()
{
    FakeShell shell;
    FormAbout about(AppIdentity{dir.path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11}, QIcon(), shell,
                    form.get());
    about.show();
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets += about.findChildren<QWidget*>();
    QStringList said;
    for (QWidget* w : widgets) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        // Controls without an accessible interface, or whose interface offers no actions, are
        // passed over.
        QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
        if (!actions)
            continue;
        for (const QString& name : actions->actionNames())
            said << actions->localizedActionName(name) << actions->localizedActionDescription(name);
    }
    // Each action adds two texts, its name and its description, so 20 means ten actions. An empty
    // description counts here but never as English.
    QVERIFY(said.size() >= 20);
    QVERIFY2(English(said).isEmpty(), qPrintable(English(said).join(u'|')));
}

QTEST_MAIN(RussianTextsTest)
#include "russian_texts_test.moc"
