// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form_about.h"
#include "base/physical_memory.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Takes the place of the desktop: each address is recorded in order and nothing is launched, so a
// test can count the openings and compare the addresses.
class FakeShell : public Shell {
public:
    QList<QUrl> opened;
    bool Open(const QUrl& url) override
    {
        opened << url;
        return false;   // no mail program: the dialog must not care
    }
};

// The common identity for these tests. It is returned by value, so a test can clear the contact or
// change the file name without touching the others.
AppIdentity Game()
{
    AppIdentity id;
    id.Dir = QStringLiteral("/nowhere");
    id.BaseName = QStringLiteral("game");
    id.FileName = QStringLiteral("game.exe");
    id.Major = 1;
    id.Minor = 4;
    id.Revision = 11;
    id.Contact = QStringLiteral("team@example.org");
    return id;
}

// A QPixmap needs a running GUI application, so the icon is made on call and not as a static
// object.
QIcon TestIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Lookup is by object name, so renaming a label in the form breaks these tests even when the
// dialog looks the same.
QLabel* Label(QWidget& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QLatin1String(name));
}

}   // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void loadSteps()
    {
        FakeShell shell;
        // The last argument replaces the real memory query, which makes the figure the same on
        // every machine: 1048576 * 1024 bytes must appear as 1 048 576 KB. The texts are checked
        // without show(), so the constructor has to set them.
        FormAbout about(Game(), TestIcon(), shell, nullptr, [] { return quint64(1048576) * 1024; });
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе Цифролов"));
        QCOMPARE(Label(about, "Label1")->text(), QStringLiteral("Цифролов"));
        QCOMPARE(Label(about, "Label4")->text(), QStringLiteral("game.exe  Версия 1.4.11"));
        QCOMPARE(Label(about, "LabelMemory")->text(), QStringLiteral("Доступная физическая память:  1 048 576 КБ"));
        QCOMPARE(Label(about, "LabelMailTo")->text(), QStringLiteral("team@example.org"));
        QCOMPARE(Label(about, "LabelMailTo")->toolTip(), QStringLiteral("Отправить сообщение"));
        QVERIFY(!Label(about, "Picture1")->pixmap().isNull());
        // Building the dialog alone must not open the mail address.
        QVERIFY(shell.opened.isEmpty());
    }

    // A build with no contact address shows neither the address nor its caption, and
    // nothing reaches the mail link by mouse or keyboard.
    void noContactNoLink()
    {
        FakeShell shell;
        AppIdentity id = Game();
        id.Contact.clear();
        FormAbout about(id, QIcon(), shell);
        about.show();
        // QApplication::focusWidget() is null while no window of the program is active, and then
        // the focus check below would pass without proving anything.
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QVERIFY(!Label(about, "Label2")->isVisible());
        QLabel* link = Label(about, "LabelMailTo");
        QVERIFY(!link->isVisible());
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("Command1"));
        QTest::keyClick(ok, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != link);
        QVERIFY(shell.opened.isEmpty());
        // A visible neighbour shows that the two labels above are hidden for lack of a contact,
        // not because the dialog failed to appear.
        QVERIFY(Label(about, "LabelMemory")->isVisible());
    }

    void ownerOrNone()
    {
        FakeShell shell;
        // The owner is declared before the dialog so that it is destroyed after it. In the other
        // order the owner would delete its child, which lives on the stack.
        QWidget owner;
        FormAbout owned(Game(), QIcon(), shell, &owner);
        FormAbout unowned(Game(), QIcon(), shell, nullptr);
        QCOMPARE(owned.parentWidget(), &owner);
        QVERIFY(!unowned.parentWidget());
    }

    void linuxVersionLineHasNoExe()
    {
        AppIdentity id = Game();
        id.FileName = QStringLiteral("tsifrolov");
        // The file name goes into the line as it stands, so a name without an extension gains
        // none.
        QCOMPARE(VersionLine(id), QStringLiteral("tsifrolov  Версия 1.4.11"));
    }

    void fixedDialogWithoutCloseBox()
    {
        FakeShell shell;
        FormAbout about(Game(), QIcon(), shell, nullptr, [] { return quint64(1024); });
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal minimum and maximum sizes keep the user from resizing the dialog.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        // At 15 twips to a pixel, 4755 / 15 = 317 and 3330 / 15 = 222.
        QCOMPARE(about.size(), QSize(317, 222));   // 4755 x 3330 twips, when the texts fit
    }

    void textsFitUnclipped()
    {
        // Whatever font stands in for MS Sans Serif, no text is cut off: the dialog
        // widens for a memory figure beyond 32 bits, and its button stays inside.
        FakeShell shell;
        FormAbout about(Game(), TestIcon(), shell, nullptr, [] { return quint64(17179869184) * 1024; });
        QVERIFY(about.rect().contains(about.findChild<QPushButton*>(QStringLiteral("Command1"))->geometry()));
        for (QLabel* label : about.findChildren<QLabel*>()) {
            QVERIFY2(about.rect().contains(label->geometry()), qPrintable(label->objectName()));
            // A wrapped label may be narrower than its text, so what counts is the height needed
            // at its actual width. A label without wrapping must reach its size hint in both
            // directions.
            if (label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->objectName()));
            else
                QVERIFY2(label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height(),
                         qPrintable(label->objectName()));
        }
    }

    void memoryFigure_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("shown");
        // A 64-bit factor keeps the products below in 64 bits.
        const quint64 kb = 1024;
        QTest::newRow("0") << quint64(0) << "0";
        QTest::newRow("999 KB") << 999 * kb << "999";
        QTest::newRow("1000 KB") << 1000 * kb << "1 000";
        QTest::newRow("1 GB") << 1048576 * kb << "1 048 576";
        QTest::newRow("16 GB") << 16777216 * kb << "16 777 216";
        // 4294967295 is the largest 32-bit value. The next row is 2^34, whose low 32 bits are all
        // zero, so a count cut to 32 bits would show 0.
        QTest::newRow("32-bit KB count") << 4294967295ull * kb << "4 294 967 295";
        QTest::newRow("beyond 32 bits") << 17179869184ull * kb << "17 179 869 184";
        // 512 bytes are exactly half a KB and 511 just under it, so this pair fixes the rounding
        // point.
        QTest::newRow("half a KB rounds up") << quint64(512) << "1";
        QTest::newRow("less than half rounds down") << quint64(511) << "0";
    }

    void memoryFigure()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, shown);
        FakeShell shell;
        FormAbout about(Game(), QIcon(), shell, nullptr, [bytes] { return bytes; });
        QCOMPARE(Label(about, "LabelMemory")->text(),
                 QStringLiteral("Доступная физическая память:  ") + shown + QStringLiteral(" КБ"));
    }

    void realMemoryIsTheTotal()
    {
#ifdef Q_OS_LINUX
        QFile meminfo(QStringLiteral("/proc/meminfo"));
        QVERIFY(meminfo.open(QIODevice::ReadOnly));
        const auto match = QRegularExpression(QStringLiteral("MemTotal:\\s+(\\d+) kB")).match(meminfo.readAll());
        QVERIFY(match.hasMatch());
        // MemTotal is given in units of 1024 bytes, while the function returns bytes. The total
        // stays steady between the two reads, unlike the free memory, so an exact comparison can
        // hold.
        QCOMPARE(TotalPhysicalMemory(), match.captured(1).toULongLong() * 1024);
#else
        QVERIFY(TotalPhysicalMemory() > 0);
#endif
    }

    void keysClose_data()
    {
        QTest::addColumn<int>("key");
        // Qt gives the main Enter key and the keypad one different codes, so each needs its own
        // row.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }

    void keysClose()
    {
        QFETCH(int, key);
        FakeShell shell;
        FormAbout about(Game(), QIcon(), shell);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // This asks for the focus inside the dialog, which is known even when the window is not
        // active, so waiting for exposure is enough.
        QWidget* focus = about.focusWidget();
        QCOMPARE(focus, about.findChild<QPushButton*>(QStringLiteral("Command1")));
        QTest::keyClick(focus, Qt::Key(key));
        QVERIFY(!about.isVisible());
    }

    void okButtonCloses()
    {
        FakeShell shell;
        FormAbout about(Game(), QIcon(), shell);
        about.show();
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("Command1"));
        // The caption is in Cyrillic letters; the Latin OK looks the same but would not compare
        // equal.
        QCOMPARE(ok->text(), QStringLiteral("ОК"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // The result outlives the closing, and Accepted tells the button apart from a dialog that
        // was merely rejected.
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void mailLink_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << false;
    }

    void mailLink()
    {
        QFETCH(int, button);
        QFETCH(bool, opens);
        FakeShell shell;
        FormAbout about(Game(), QIcon(), shell);
        about.show();
        QLabel* link = Label(about, "LabelMailTo");
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // The press alone, before any release.
        QTest::mousePress(link, Qt::MouseButton(button));
        // The left button must have opened the address by now, so the link acts on the press and
        // does not wait for a full click.
        if (opens) {
            QCOMPARE(shell.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:team@example.org"))});
        } else {
            QVERIFY(shell.opened.isEmpty());
        }
        QTest::mouseRelease(link, Qt::MouseButton(button));
        // The release adds nothing: a whole left click opens the address once, and the other
        // buttons leave the count at 0.
        QCOMPARE(shell.opened.size(), opens ? 1 : 0);
        QVERIFY(about.isVisible());
    }
    // Tab reaches the link from the OK button and back; Enter and Space open it there, and
    // a screen reader finds a link whose action opens it.
    void mailLinkByKeyboard()
    {
        FakeShell shell;
        FormAbout about(Game(), QIcon(), shell);
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QLabel* link = Label(about, "LabelMailTo");
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("Command1"));
        // Focus may arrive a little after the window becomes active, so this comparison is retried
        // until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), link);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(link, key);
        // One opening for each key. The fake shell returned false each time, so a failed opening
        // must not disable the link.
        QCOMPARE(shell.opened.size(), 3);
        QVERIFY(about.isVisible());   // Enter went to the link, not to the default button
        // The second Tab wraps round to the button, so these two are the only stops in the dialog.
        QTest::keyClick(link, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);

        // The interface belongs to Qt's accessibility cache, so the test does not delete it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("team@example.org"));
        QVERIFY(iface->state().focusable);
        QAccessibleActionInterface* actions = iface->actionInterface();
        // The pointer is tested before its names are read, and a failed QVERIFY leaves the method,
        // so doAction() below is not reached with null.
        QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Three openings came from the keys and the fourth from the action, which must lead to the
        // same address.
        QCOMPARE(shell.opened.size(), 4);
        QCOMPARE(shell.opened.last(), QUrl(QStringLiteral("mailto:team@example.org")));
    }
};

// Widgets need a full QApplication, which this macro creates; the guiless variant would not do.
QTEST_MAIN(TestAbout)
#include "about_test.moc"
