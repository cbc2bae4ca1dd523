// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real main window offscreen; message boxes are answered through its seam.
#include "tests/ui/modal_answer.h"
#include "net/network_presence.h"
#include "app/end_signals.h"
#include "settings/settings_file.h"
#include "ui/twips.h"
#include "tests/rules/replayed_picks.h"
#include "tests/ui/control_lookup.h"
#include "tests/ui/stderr_capture.h"
#include "ui/digit_line_edit.h"
#include "ui/line_control.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/multi_line_text_box.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif
#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

// The design colours: green is entry 2 of the player's colour menu and blue entry 1 of the
// opponent's, the entries that a first start leaves checked.
const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 255);

// One program run in a directory of its own, with every message box recorded and
// answered from a list (No when the list is empty).
// A desktop theme whose keys that press a button include Return and Enter, as GNOME's does.
class ReturnPressesButtons : public QPlatformTheme {
public:
    // The desktop's own theme is only borrowed, and it may be null: themeHint then falls back to
    // the base class.
    explicit ReturnPressesButtons(QPlatformTheme* desktopTheme) : desktop(desktopTheme) {}
    QVariant themeHint(ThemeHint hint) const override
    {
        // Only this one hint differs from the desktop. Every other hint is passed through, so the
        // window under test otherwise looks and behaves as it did before the swap.
        if (hint == ButtonPressKeys)
            return QVariant::fromValue(QList<Qt::Key>{Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select});
        return desktop ? desktop->themeHint(hint) : QPlatformTheme::themeHint(hint);
    }

private:
    QPlatformTheme* desktop;
};

// One run of the program over a settings directory the caller owns, so the directory must outlive
// the run. Start may be called again on the same Run: it replaces the window, and the new one
// finds the settings that the earlier one left in that directory.
struct Run {
    explicit Run(QTemporaryDir& dir) : id{dir.path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11} {}

    // Builds the window and, unless told otherwise, shows it and waits until it is active, since
    // the key helpers below rely on a focus widget. A failing QVERIFY here leaves only Start: the
    // calling test carries on and is reported as failed.
    void Start(bool show = true)
    {
        form = std::make_unique<FormMain>(id);
        // The request is recorded before it is answered, so a test can count and inspect questions
        // whatever the answer was. Boxes with a lone Ok use up nothing from `answers`; only
        // questions do.
        form->SetMessageBoxHandler([this](const MsgRequest& r) {
            boxes.append(r);
            if (r.buttons == MsgButtons::Ok)
                return AnswerAfterOpen(MsgAnswer::Ok);
            // With no answer queued a question gets No, so a game stays as it was unless the test
            // has asked for Yes beforehand.
            return AnswerAfterOpen(answers.isEmpty() ? MsgAnswer::No : answers.takeFirst());
        });
        if (show) {
            form->show();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
    }

    // Ends the whole test run when the control is missing. Tests that expect a control to be
    // absent therefore call findChild on the form themselves.
    template <class T> T* Get(const char* name) const { return Control<T>(form.get(), name); }
    QString Status() const { return Get<QLabel>("LabelStatus_0")->text(); }
    // The text as the box reports it, with "\r\n" ends. It differs from toPlainText(), which gives
    // a bare "\n".
    QString Log(const char* name) const { return Get<MultiLineTextBox>(name)->Text(); }
    QColor TextColor(const char* name) const { return Get<QWidget>(name)->palette().color(QPalette::Text); }

    // Keys as the user presses them, into whatever has the focus.
    void Type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    // The focus widget is looked up anew at each call, because keys such as Return or F2 move the
    // focus to another box.
    void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // F2 opens the number entry, the digits go into the box that F2 put the focus in, and Return
    // starts the game. When a game is already running F2 asks first, so queue a Yes before calling
    // this; after a No the digits would land in the guess box of the old game.
    void NewComputerGame(const QString& number)
    {
        QTest::keyClick(form.get(), Qt::Key_F2);
        Type(number);
        Press(Qt::Key_Return);
    }

    // Reads the file afresh from disk, so it shows what the window has really written and not what
    // it holds in memory.
    SettingsRecord Saved() const
    {
        SettingsRecord r;
        SettingsFile(id).ReadSettings(r);
        return r;
    }

    AppIdentity id;
    std::unique_ptr<FormMain> form;
    QList<MsgRequest> boxes;
    QList<MsgAnswer> answers;
};

// The same question is asked before a new game and before closing.
const QString Confirm = QStringLiteral("Закончить текущую игру?");

// Stands in for the desktop's way of opening links: it notes each URL, opens nothing and reports
// success.
struct RecordingShell : Shell {
    bool Open(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

}   // namespace

// Each test except the one for the real message box makes its own temporary directory and Run, so
// settings never pass from one to the next. What the tests do share is the process: a test that
// changes the application palette or the platform theme has to put it back. A slot ending in _data
// supplies the rows for the test of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesFileAndShowsDesign();
    void settingsLossSaidOnce();
    void framesBuiltWhenFirstNeeded_data();
    void framesBuiltWhenFirstNeeded();
    void settingsPutIntoControls();
    void colourIndexOutsideTableKeepsDesign();
    void blackFollowsColourScheme();
    void reorderingLogsAfterThreeGuesses();
    void newComputerGameDuringGameAsks();
    void hintsWhileTyping();
    void guessBoxKeepsToDigitsAndLength();
    void wholeGameByKeyboard();
    void enterAndEscapeButtons();
    void enterPassesFramesWhenItPressesButtons();
    void closingAsksOnlyDuringGame_data();
    void closingAsksOnlyDuringGame();
    void signalEndsTheSession_data();
    void signalEndsTheSession();
    void everyValueComesBackAsRead_data();
    void everyValueComesBackAsRead();
    void statusLineFollowsWidth();
    void menuBarKeepsTheDesktopHeight();
    void gameMenuChecksNetwork();
    void helpKeyFromAnywhere();
    void realBoxIsPlainRussianAndDefaultsToNo();
};

// A full disk at the first start and again at the end: said once, on stderr and in the status line.
void MainWindowTest::settingsLossSaidOnce()
{
#ifndef Q_OS_LINUX
    QSKIP("a small file system of its own is mounted on Linux only");
#else
    // The tmpfs is mounted over this directory, so the settings file of the run falls on the small
    // file system.
    QTemporaryDir dir;
    const QByteArray at = QFile::encodeName(dir.path());
    if (::mount("tsif-full", at.constData(), "tmpfs", 0, "size=8k") != 0)
        QSKIP("mounting a tmpfs needs root");
    // Declared after `dir`, so it runs before the directory is removed; a directory that is still
    // a mount point cannot be deleted. MNT_DETACH takes the mount away at once even if something
    // in it is still open.
    const auto unmount = qScopeGuard([&] { ::umount2(at.constData(), MNT_DETACH); });
    {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        // Unbuffered, so that each write reaches the file system and a full disk shows in its
        // return value. With buffering the failure would surface only at a later flush.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'x')) > 0) {
        }
    }
    // Set up before the window exists, so that a message from the very first write attempt is
    // caught too.
    StderrCapture said;
    QVERIFY(said.Capturing());
    Run run(dir);
    run.Start();
    // The first save happens after the window has been painted, so the status line is polled and
    // not read at once.
    QTRY_VERIFY2(run.Status().startsWith(QStringLiteral("Настройки не сохранены в ")), qPrintable(run.Status()));
    run.form->close();
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Game.ini"))));
    // Closing makes the second attempt to save. The count covers both attempts, so a repeated
    // message would make it 2.
    QCOMPARE(said.Text().count(QStringLiteral("Настройки не сохранены")), 1);
#endif
}

void MainWindowTest::firstStartWritesFileAndShowsDesign()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start(false);
    // Written once the window has been painted: its sync held back the first paint.
    QVERIFY(!QFile::exists(SettingsFile(run.id).Path()));

    // Goes through entries 0 to 5 of both colour menus and expects exactly one mark in each: entry
    // 2 for the player and entry 1 for the opponent.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(run.Get<QAction>(qPrintable(QStringLiteral("MnuViewMeColor1_%1").arg(i)))->isChecked(), i == 2);
        QCOMPARE(run.Get<QAction>(qPrintable(QStringLiteral("MnuViewAdverColor1_%1").arg(i)))->isChecked(), i == 1);
    }
    QVERIFY(run.Get<QAction>("MnuViewSort1_0")->isChecked());
    QVERIFY(!run.Get<QAction>("MnuViewSort1_1")->isChecked());

    run.form->show();
    QVERIFY(QTest::qWaitForWindowActive(run.form.get()));
    // Polled, because the file appears some time after the window has become active.
    QTRY_VERIFY(QFile::exists(SettingsFile(run.id).Path()));
    QCOMPARE(run.Saved().ValColorMe, qint16(2));
    for (const char* frame : {"FrameNetParam", "FrameChat", "FrameGameNew", "FrameAdver", "FrameMe"})
        QVERIFY2(!run.form->findChild<QGroupBox*>(frame), frame);   // not even built
    QCOMPARE(run.Status(), QStringLiteral("Готов к игре"));
    QCOMPARE(run.Get<QLabel>("LabelStatus_1")->text(), QString());
    QCOMPARE(run.form->windowTitle(), QStringLiteral("Цифролов"));
    QVERIFY(!run.form->windowIcon().isNull());
    // The outer width includes the frame, whatever the platform draws.
    QCOMPARE(run.form->frameGeometry().width(), Px(6470));
    // Ties the window's own width to ClientWidthPx(), which later tests use to work out positions.
    QCOMPARE(run.form->width(), run.form->ClientWidthPx());
    // Centred as a whole, title bar and borders included.
    const QPoint screenCentre = run.form->screen()->availableGeometry().center();
    // QRect::center() rounds to whole pixels, so the two centres may differ by one without the
    // window being off centre.
    QVERIFY(qAbs(run.form->frameGeometry().center().x() - screenCentre.x()) <= 1);
    QVERIFY(qAbs(run.form->frameGeometry().center().y() - screenCentre.y()) <= 1);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(run.form->minimumSize(), run.form->maximumSize());
    QVERIFY(run.boxes.isEmpty());

    // The design colours, once there are boxes to show them.
    QTest::keyClick(run.form.get(), Qt::Key_F3);
    // The player's colour marks what the player sends: guess, guess log and chat message.
    // TextMeNum, the player's own hidden number, is in the opponent's colour with the boxes below,
    // since it is the opponent who guesses it.
    for (const char* box : {"TextSetNum", "TextFromMe", "TextMessageFromMe"})
        QCOMPARE(run.TextColor(box), Green);
    for (const char* box : {"TextMeNum", "TextFromAdver", "TextMessageFromAdver"})
        QCOMPARE(run.TextColor(box), Blue);
}

void MainWindowTest::framesBuiltWhenFirstNeeded_data()
{
    // The key travels as a plain int and is cast back to Qt::Key where it is pressed.
    QTest::addColumn<int>("key");
    QTest::newRow("computer game") << int(Qt::Key_F2);
    QTest::newRow("network set-up") << int(Qt::Key_F3);
}

// The idle window shows no frame and builds none; the first game builds all five, in the
// places among the other controls and in the Tab order they always had.
void MainWindowTest::framesBuiltWhenFirstNeeded()
{
    QFETCH(int, key);
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // What the idle window offers besides a game: the View menu, Enter and Esc.
    run.Get<QAction>("MnuViewSort1_1")->trigger();
    run.Get<QAction>("MnuViewMeColor1_3")->trigger();
    QTest::keyClick(run.form.get(), Qt::Key_Return);
    QTest::keyClick(run.form.get(), Qt::Key_Escape);
    // With no default button, the Return just pressed had nothing to act on; the status line and
    // the missing frames below confirm that it started nothing.
    QCOMPARE(run.form->DefaultButton(), nullptr);
    for (const char* frame : {"FrameGameNew", "FrameMe", "FrameAdver", "FrameNetParam", "FrameChat"})
        QVERIFY2(!run.form->findChild<QGroupBox*>(frame), frame);
    QCOMPARE(run.Status(), QStringLiteral("Готов к игре"));

    QTest::keyClick(run.form.get(), Qt::Key(key));
    QStringList children;
    // Only direct children are listed, in the order Qt keeps them, which is also their stacking
    // order. Building the frames late must not put them behind the lines and the status line, so
    // the frames have to come first here. Children that are no widgets are skipped.
    for (QObject* child : run.form->centralWidget()->children()) {
        if (child->isWidgetType())
            children << child->objectName();
    }
    QCOMPARE(children, (QStringList{"FrameGameNew", "FrameMe", "FrameAdver", "FrameNetParam", "FrameChat", "Line4",
                                    "Line3", "Line1", "Line2", "StatusLine"}));
    QStringList tabStops;
    // The focus chain is a ring, so the walk ends when it comes back to the window. It includes
    // hidden widgets too, which is why the same list holds after F2 and after F3 although they
    // show different frames.
    for (QWidget* w = run.form->nextInFocusChain(); w != run.form.get(); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            tabStops << w->objectName();
    }
    QCOMPARE(tabStops,
             (QStringList{"TextGameNew", "CommandGameNew", "TextMeNum", "TextFromAdver", "TextSetNum", "CommandSet",
                          "TextFromMe", "TextIPMe", "TextIPAdver", "TextIPOutside", "OptionServer_0", "TextLenOfNum",
                          "CommandConnection", "TextMessageFromMe", "TextMessageFromAdver"}));
    // What was chosen while idle holds for the new boxes.
    QCOMPARE(run.TextColor("TextSetNum"), QColor(0xC0, 0, 0));
    QVERIFY(run.Get<QAction>("MnuViewSort1_1")->isChecked());
    // Expected after F3 as well as after F2: building the frames sets the cancel button whichever
    // key caused it.
    QCOMPARE(run.form->CancelButton(), run.Get<QPushButton>("CommandGameNew"));
}

void MainWindowTest::settingsPutIntoControls()
{
    QTemporaryDir dir;
    Run run(dir);
    SettingsRecord r;
    // Starts from the default record, so that only the four values set below differ from a first
    // start.
    SettingsFile(run.id).DefaultSettings(r);
    r.SortStep = false;
    r.OptionServer = false;
    r.TextIPAdver = QStringLiteral("10.0.0.5");
    r.TextLenOfNum = QStringLiteral("12");   // more than the box takes by typing; kept as read
    // Must be written before Start, as the window takes its settings from the file that is there
    // then.
    SettingsFile(run.id).WriteSettings(r);

    run.Start();
    QVERIFY(run.Get<QAction>("MnuViewSort1_1")->isChecked());
    QVERIFY(!run.Get<QAction>("MnuViewSort1_0")->isChecked());
    QTest::keyClick(run.form.get(), Qt::Key_F3);
    QVERIFY(run.Get<QRadioButton>("OptionServer_1")->isChecked());
    // isVisibleTo asks whether the control would be seen if its frame were, so the check is about
    // the control's own state. As a client the player sees the address box and its label, while
    // the box for the number's length and its label are hidden.
    QVERIFY(run.Get<QLineEdit>("TextIPAdver")->isVisibleTo(run.Get<QWidget>("FrameNetParam")));
    QVERIFY(run.Get<QLabel>("Label3")->isVisibleTo(run.Get<QWidget>("FrameNetParam")));
    QVERIFY(run.Get<QLineEdit>("TextLenOfNum")->isHidden());
    QVERIFY(run.Get<QLabel>("Label5")->isHidden());
    QCOMPARE(run.Get<QLineEdit>("TextIPAdver")->text(), QStringLiteral("10.0.0.5"));
    QCOMPARE(run.Get<QLineEdit>("TextLenOfNum")->text(), QStringLiteral("12"));

    run.form->close();
    const SettingsRecord saved = run.Saved();
    QCOMPARE(saved.SortStep, false);
    QCOMPARE(saved.OptionServer, false);
    QCOMPARE(saved.TextIPAdver, QStringLiteral("10.0.0.5"));
    // The length box was hidden all along, and its value still has to be saved unchanged.
    QCOMPARE(saved.TextLenOfNum, QStringLiteral("12"));
}

void MainWindowTest::colourIndexOutsideTableKeepsDesign()
{
    QTemporaryDir dir;
    Run run(dir);
    SettingsRecord r;
    SettingsFile(run.id).DefaultSettings(r);
    // The menus have entries 0 to 5: 9 is just outside the table, while 5 is its last valid entry.
    // The first must leave the design colour, the second must be applied.
    r.ValColorMe = 9;
    r.ValColorAdver = 5;
    SettingsFile(run.id).WriteSettings(r);

    run.Start();
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QCOMPARE(run.TextColor("TextFromMe"), Green);
    QVERIFY(run.Get<QAction>("MnuViewMeColor1_2")->isChecked());
    QCOMPARE(run.TextColor("TextFromAdver"), QColor(0x80, 0, 0x80));
    QVERIFY(run.Get<QAction>("MnuViewAdverColor1_5")->isChecked());
    QVERIFY(!run.Get<QAction>("MnuViewAdverColor1_1")->isChecked());
    // F2 has opened the number entry, which already counts as a game when closing, so the question
    // needs a Yes or the window would stay open.
    run.answers = {MsgAnswer::Yes};
    run.form->close();
    // Green was shown and entry 2 checked, yet the 9 is written back: the fallback affects the
    // display and not the stored value.
    QCOMPARE(run.Saved().ValColorMe, qint16(9));

    // Picking a colour replaces the stored 9.
    run.Start();
    run.Get<QAction>("MnuViewMeColor1_3")->trigger();
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QCOMPARE(run.TextColor("TextSetNum"), QColor(0xC0, 0, 0));
    QVERIFY(!run.Get<QAction>("MnuViewMeColor1_2")->isChecked());
    run.answers = {MsgAnswer::Yes};
    run.form->close();
    QCOMPARE(run.Saved().ValColorMe, qint16(3));
}

void MainWindowTest::blackFollowsColourScheme()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // The palette belongs to the whole application. It is kept to compare with and to be put back
    // at the end for the tests that follow.
    const QPalette original = QApplication::palette();
    run.Get<QAction>("MnuViewAdverColor1_0")->trigger();
    QTest::keyClick(run.form.get(), Qt::Key_F3);
    // Entry 0 is no fixed black: the boxes take the palette's ButtonText colour as their text
    // colour.
    QCOMPARE(run.TextColor("TextMeNum"), original.color(QPalette::ButtonText));

    QPalette scheme = original;
    scheme.setColor(QPalette::ButtonText, QColor(200, 210, 220));
    QApplication::setPalette(scheme);
    QTRY_COMPARE(run.TextColor("TextMessageFromAdver"), QColor(200, 210, 220));   // the window hears of it by an event
    // A box with one of the other colours must not move with the scheme.
    QCOMPARE(run.TextColor("TextFromMe"), Green);
    QApplication::setPalette(original);
}

void MainWindowTest::reorderingLogsAfterThreeGuesses()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // Both orders with empty logs leave them empty.
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    run.Get<QAction>("MnuViewSort1_1")->trigger();
    run.Get<QAction>("MnuViewSort1_0")->trigger();
    QCOMPARE(run.Log("TextFromMe"), QString());

    // The digits the computer will draw: first the three of its hidden number, then one for each
    // guess. Hiding 000 and drawing 1, 2 and 3, it guesses 111, 222 and 333. None of these matches
    // 999, and none of the player's guesses below matches 000, so every line reads 0б 0к. The
    // picks must be in place before the player's number is entered.
    ReplayedPicks picks(run.form->Session().Computer(), QStringLiteral("000") + QStringLiteral("123"));
    run.NewComputerGame(QStringLiteral("999"));
    for (const char* guess : {"123", "456", "789"}) {
        run.Type(QLatin1String(guess));
        run.Press(Qt::Key_Return);
    }
    const QString me1 = QStringLiteral("123  0б  0к  (1)\r\n");
    const QString me2 = QStringLiteral("456  0б  0к  (2)\r\n");
    const QString me3 = QStringLiteral("789  0б  0к  (3)\r\n");
    const QString ad1 = QStringLiteral("111  0б  0к  (1)\r\n");
    const QString ad2 = QStringLiteral("222  0б  0к  (2)\r\n");
    const QString ad3 = QStringLiteral("333  0б  0к  (3)\r\n");
    QCOMPARE(run.Log("TextFromMe"), me3 + me2 + me1);

    run.Get<QAction>("MnuViewSort1_1")->trigger();
    QVERIFY(run.Get<QAction>("MnuViewSort1_1")->isChecked());
    QVERIFY(!run.Get<QAction>("MnuViewSort1_0")->isChecked());
    QCOMPARE(run.Log("TextFromMe"), me1 + me2 + me3);
    QCOMPARE(run.Log("TextFromAdver"), ad1 + ad2 + ad3);
    // With the latest guess at the bottom the caret stands at the very end. Each line has 18
    // characters, "\r\n" counted as two, so the position is 54 for three guesses, although the
    // widget itself holds only 51 characters.
    QCOMPARE(run.Get<MultiLineTextBox>("TextFromMe")->SelStart(), int((me1 + me2 + me3).size()));
    QCOMPARE(run.Get<MultiLineTextBox>("TextFromAdver")->SelStart(), int((ad1 + ad2 + ad3).size()));
    // The widget shows one line per guess, without stray carriage returns.
    QCOMPARE(run.Get<MultiLineTextBox>("TextFromMe")->toPlainText(),
             QStringLiteral("123  0б  0к  (1)\n456  0б  0к  (2)\n789  0б  0к  (3)\n"));

    // Back to the first order: switching twice must give the same logs, not append to them or
    // reverse single lines.
    run.Get<QAction>("MnuViewSort1_0")->trigger();
    QCOMPARE(run.Log("TextFromMe"), me3 + me2 + me1);
    QCOMPARE(run.Log("TextFromAdver"), ad3 + ad2 + ad1);

    // A new game counts from 0: re-ordering then leaves the logs empty.
    run.answers = {MsgAnswer::Yes};
    // This time a game is running, so F2 asks and takes the Yes queued above.
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    run.Get<QAction>("MnuViewSort1_1")->trigger();
    QCOMPARE(run.Log("TextFromMe"), QString());
    QCOMPARE(run.Log("TextFromAdver"), QString());
}

void MainWindowTest::newComputerGameDuringGameAsks()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // During the number entry there is no question.
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QVERIFY(run.boxes.isEmpty());

    // The computer hides 000 and makes one guess, 111, because only one round is played before the
    // question.
    ReplayedPicks picks(run.form->Session().Computer(), QStringLiteral("000") + QStringLiteral("1"));
    run.Type(QStringLiteral("999"));
    run.Press(Qt::Key_Return);
    run.Type(QStringLiteral("123"));
    run.Press(Qt::Key_Return);
    // A guess left half typed. It must still stand in the box after the question is answered No.
    run.Type(QStringLiteral("45"));
    const QString log = run.Log("TextFromMe");

    QTest::keyClick(run.form.get(), Qt::Key_F2);
    // No answer was queued, so the handler gave No.
    QCOMPARE(run.boxes.size(), 1);
    QCOMPARE(run.boxes[0].text, Confirm);
    QCOMPARE(run.boxes[0].buttons, MsgButtons::YesNo);
    QCOMPARE(run.boxes[0].icon, MsgIcon::Question);
    // No: nothing changed.
    QVERIFY(run.Get<QGroupBox>("FrameAdver")->isVisible());
    QVERIFY(!run.Get<QGroupBox>("FrameGameNew")->isVisible());
    QVERIFY(run.form->Session().ComputerGameUnderWay());
    QCOMPARE(run.form->Game().MovesMe, qint16(1));
    QCOMPARE(run.Log("TextFromMe"), log);
    QCOMPARE(run.Get<QLineEdit>("TextSetNum")->text(), QStringLiteral("45"));
    QCOMPARE(run.Status(), QStringLiteral("Ваш ход"));

    run.answers = {MsgAnswer::Yes};
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QCOMPARE(run.boxes.size(), 2);
    QVERIFY(run.Get<QGroupBox>("FrameGameNew")->isVisible());
    QVERIFY(!run.Get<QGroupBox>("FrameAdver")->isVisible());
    QCOMPARE(run.Get<QGroupBox>("FrameGameNew")->title(), QStringLiteral("Игра с компьютером "));
    QCOMPARE(run.Get<QGroupBox>("FrameMe")->title(), QStringLiteral("Компьютер разгадывает "));
    // The session counts as a computer game from the number entry on, before any number is chosen.
    QVERIFY(run.form->Session().ComputerGameUnderWay());
    QCOMPARE(run.form->Game().MovesMe, qint16(0));
    QCOMPARE(run.Log("TextFromMe"), QString());
    QCOMPARE(run.Log("TextFromAdver"), QString());
    QCOMPARE(run.Get<QLabel>("LabelStatus_1")->text(), QString());
    QCOMPARE(run.Get<QLineEdit>("TextSetNum")->text(), QString());
    // Checked because a won game leaves the guess box read-only; a new one must be open for
    // typing.
    QVERIFY(!run.Get<QLineEdit>("TextSetNum")->isReadOnly());
    QCOMPARE(run.Get<QLineEdit>("TextMeNum")->text(), QString());
    QCOMPARE(run.Status(), QStringLiteral("Загадайте число"));
    QCOMPARE(run.form->windowTitle(), QStringLiteral("Цифролов"));
    QCOMPARE(QApplication::focusWidget(), run.Get<QWidget>("TextGameNew"));
    // Centred in the client area.
    const QRect frame = run.Get<QGroupBox>("FrameGameNew")->geometry();
    // The layout is in twips and the frame is 3015 by 1995 of them. Vertically, in a client area
    // of 5055, that gives (5055 - 1995) / 2 = 1530, turned into pixels last, so that rounding
    // happens once.
    QCOMPARE(frame.left(), Px((ToTwips(run.form->ClientWidthPx()) - 3015) / 2));
    QCOMPARE(frame.top(), Px((5055 - 1995) / 2));
}

void MainWindowTest::hintsWhileTyping()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QCOMPARE(run.Status(), QStringLiteral("Загадайте число"));
    const QStringList hints = {QStringLiteral("Число из 1 цифры"), QStringLiteral("Число из 2 цифр"),
                               QStringLiteral("Число из 3 цифр")};
    // The digits add up to 1, 12 and 123, and the hint follows the length after each key. The
    // Russian ending changes between one digit and two.
    for (int i = 0; i < 3; ++i) {
        run.Type(QString::number(i + 1));
        QCOMPARE(run.Status(), hints[i]);
    }
    run.Press(Qt::Key_Backspace);
    QCOMPARE(run.Status(), hints[1]);
    run.Press(Qt::Key_Backspace);
    run.Press(Qt::Key_Backspace);
    QCOMPARE(run.Status(), QStringLiteral("Загадайте число"));

    // An empty box: the button only puts the focus back, the status stays.
    run.Get<QPushButton>("CommandGameNew")->setFocus();
    // A marker the window itself would never write: if the click set any status at all, the x
    // would be gone.
    run.Get<QLabel>("LabelStatus_0")->setText(QStringLiteral("x"));
    run.Get<QPushButton>("CommandGameNew")->click();
    QCOMPARE(run.Status(), QStringLiteral("x"));
    QCOMPARE(QApplication::focusWidget(), run.Get<QWidget>("TextGameNew"));
    QVERIFY(run.Get<QGroupBox>("FrameGameNew")->isVisible());
}

void MainWindowTest::guessBoxKeepsToDigitsAndLength()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    ReplayedPicks picks(run.form->Session().Computer(), QStringLiteral("0"));
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    // Only digits get through: the letter, the space and the minus sign are dropped and 07
    // remains, leading zero included.
    run.Type(QStringLiteral("0a7 -"));
    QCOMPARE(run.Get<QLineEdit>("TextGameNew")->text(), QStringLiteral("07"));
    // The box takes eight digits. Two are there already, so 123456 still fits and 789 is refused.
    run.Type(QStringLiteral("123456789"));
    QCOMPARE(run.Get<QLineEdit>("TextGameNew")->text(), QStringLiteral("07123456"));
    run.Get<QLineEdit>("TextGameNew")->setText(QStringLiteral("0"));
    run.Press(Qt::Key_Return);
    // A single 0 is a number of one digit.
    QCOMPARE(run.form->windowTitle(), QStringLiteral("Цифролов - Число из 1 цифры"));
    QCOMPARE(run.form->Game().MsgLenOfNum, QStringLiteral("В числе должно быть 1 цифра"));
    QCOMPARE(run.Get<QLineEdit>("TextMeNum")->text(), QStringLiteral("0"));
    // The game now has numbers of one digit: the x is no digit, the 4 fills the box and the 5 is
    // one too many.
    run.Type(QStringLiteral("x45"));
    QCOMPARE(run.Get<QLineEdit>("TextSetNum")->text(), QStringLiteral("4"));
}

void MainWindowTest::wholeGameByKeyboard()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // The computer hides 305 and picks the digits 5, then 3.
    ReplayedPicks picks(run.form->Session().Computer(), QStringLiteral("305") + QStringLiteral("53"));
    // In the log б counts digits in the right place and к digits that occur elsewhere in the
    // number. With 305 against 303 hidden, the whole exchange below can be worked out by hand.
    run.NewComputerGame(QStringLiteral("303"));
    QCOMPARE(run.form->windowTitle(), QStringLiteral("Цифролов - Число из 3 цифр"));
    QCOMPARE(run.Status(), QStringLiteral("Ваш ход"));
    QCOMPARE(run.Get<QLineEdit>("TextMeNum")->text(), QStringLiteral("303"));
    QVERIFY(run.Get<QGroupBox>("FrameMe")->isVisible());
    QVERIFY(run.Get<QGroupBox>("FrameAdver")->isVisible());
    QCOMPARE(QApplication::focusWidget(), run.Get<QWidget>("TextSetNum"));

    // A guess of the wrong length only reminds of N.
    run.Type(QStringLiteral("12"));
    // The two digits stay in the box after the refusal. That is why typing a single 3 next
    // completes the guess 123.
    run.Press(Qt::Key_Return);
    QCOMPARE(run.Status(), QStringLiteral("В числе должно быть 3 цифры"));
    QCOMPARE(run.form->Game().MovesMe, qint16(0));

    run.Type(QStringLiteral("3"));
    run.Press(Qt::Key_Return);
    // 123 against 305: the 3 occurs but in another place, hence 0б 1к. The computer's 555 has
    // nothing in common with 303.
    QCOMPARE(run.Log("TextFromMe"), QStringLiteral("123  0б  1к  (1)\r\n"));
    QCOMPARE(run.Log("TextFromAdver"), QStringLiteral("555  0б  0к  (1)\r\n"));
    QCOMPARE(run.Get<QLabel>("LabelStatus_1")->text(), QStringLiteral("Ходов: 1 "));
    QCOMPARE(run.Status(), QStringLiteral("Ваш ход"));
    QVERIFY(run.boxes.isEmpty());

    run.Type(QStringLiteral("305"));
    run.Press(Qt::Key_Return);
    QCOMPARE(run.Log("TextFromMe"), QStringLiteral("305  3б  0к  (2)\r\n123  0б  1к  (1)\r\n"));
    // The computer still makes its move in the round that the player wins: 333 against 303 has the
    // first and last digits right, so 2б.
    QCOMPARE(run.Log("TextFromAdver"), QStringLiteral("333  2б  0к  (2)\r\n555  0б  0к  (1)\r\n"));
    QCOMPARE(run.boxes.size(), 1);
    QCOMPARE(run.boxes[0].text, QStringLiteral("Поздравляю Вас!\r\nВы разгадали число компьютера 305"));
    QCOMPARE(run.boxes[0].buttons, MsgButtons::Ok);
    QCOMPARE(run.boxes[0].icon, MsgIcon::None);
    QCOMPARE(run.Status(), QStringLiteral("Вы выиграли!"));
    QCOMPARE(run.Get<QLineEdit>("TextSetNum")->text(), QStringLiteral("305"));
    QVERIFY(run.Get<QLineEdit>("TextSetNum")->isReadOnly());
    QVERIFY(!run.form->Session().GameUnderWay());
    // Three digits for the hidden number and one for each of the two guesses: the computer drew
    // exactly these five and no more.
    QVERIFY(picks.exhausted());

    // Enter after the end changes nothing; a new game asks nothing.
    run.Press(Qt::Key_Return);
    QCOMPARE(run.form->Game().MovesMe, qint16(2));
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QCOMPARE(run.boxes.size(), 1);
    QVERIFY(run.Get<QGroupBox>("FrameGameNew")->isVisible());
}

void MainWindowTest::enterAndEscapeButtons()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // Four zeros are the hidden number and the 1 is the computer's single guess, as just one move
    // is made in this test.
    ReplayedPicks picks(run.form->Session().Computer(), QStringLiteral("0000") + QStringLiteral("1"));
    // Esc outside the number entry presses nothing.
    QTest::keyClick(run.form.get(), Qt::Key_Escape);
    QVERIFY(!run.form->Session().GameUnderWay());

    QTest::keyClick(run.form.get(), Qt::Key_F2);
    QCOMPARE(run.form->DefaultButton(), run.Get<QPushButton>("CommandGameNew"));
    QCOMPARE(run.form->CancelButton(), run.Get<QPushButton>("CommandGameNew"));
    run.Type(QStringLiteral("9999"));
    run.Press(Qt::Key_Escape);   // the cancel button starts the game too
    QVERIFY(run.Get<QGroupBox>("FrameAdver")->isVisible());
    QCOMPARE(run.form->DefaultButton(), run.Get<QPushButton>("CommandSet"));

    // Enter from a log box presses the default button.
    run.Type(QStringLiteral("1234"));
    run.Get<QWidget>("TextFromMe")->setFocus();
    run.Press(Qt::Key_Enter);
    QCOMPARE(run.form->Game().MovesMe, qint16(1));

    // The chat box keeps Enter as a line break; the default button returns when it loses the focus.
    auto* chat = run.Get<MultiLineTextBox>("TextMessageFromMe");
    // A computer game keeps the chat frame hidden, but the frame was built along with the others
    // at F2, so it can be shown here without a network game.
    run.Get<QWidget>("FrameChat")->show();
    chat->setFocus();
    QCOMPARE(run.form->DefaultButton(), nullptr);
    // A complete guess is waiting in the box, so if Return or Esc in the chat box pressed a button
    // after all, the move count checked below would rise to 2.
    run.Get<QLineEdit>("TextSetNum")->setText(QStringLiteral("5678"));
    QTest::keyClicks(chat, QStringLiteral("ab"));
    QTest::keyClick(chat, Qt::Key_Return);
    QTest::keyClick(chat, Qt::Key_C);
    QTest::keyClick(chat, Qt::Key_Escape);
    // The line break is stored as "\r\n", and Esc has neither cleared the text nor added to it.
    QCOMPARE(chat->Text(), QStringLiteral("ab\r\nc"));
    QCOMPARE(run.form->Game().MovesMe, qint16(1));
    run.Get<QWidget>("TextSetNum")->setFocus();
    QCOMPARE(run.form->DefaultButton(), run.Get<QPushButton>("CommandSet"));
}

void MainWindowTest::enterPassesFramesWhenItPressesButtons()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // The pointer is a private static of Qt, reached through the private header included above.
    // The desktop's theme is remembered so that it can serve the other hints and be put back.
    QPlatformTheme* desktop = QGuiApplicationPrivate::platform_theme;
    ReturnPressesButtons theme(desktop);
    QGuiApplicationPrivate::platform_theme = &theme;
    // Declared after `theme`, so the pointer is restored before that object is destroyed, and also
    // when a check below fails and returns early.
    const auto restore = qScopeGuard([desktop] { QGuiApplicationPrivate::platform_theme = desktop; });

    run.NewComputerGame(QStringLiteral("1234"));   // Return in the number box
    QVERIFY(run.Get<QGroupBox>("FrameAdver")->isVisible());
    run.Type(QStringLiteral("5678"));
    run.Press(Qt::Key_Enter);
    QCOMPARE(run.form->Game().MovesMe, qint16(1));
}

void MainWindowTest::closingAsksOnlyDuringGame_data()
{
    // How far the game has got when the window is asked to close: "idle", "entry" (the number
    // being typed), "game" or "over".
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("source");   // "exit", the session ending, or Qt's own session-end signal
    QTest::addColumn<bool>("asks");
    QTest::newRow("idle") << "idle"
                          << "exit" << false;
    // No number has been chosen yet, but the entry already counts as a game.
    QTest::newRow("hiding a number") << "entry"
                                     << "exit" << true;
    QTest::newRow("game running") << "game"
                                  << "exit" << true;
    QTest::newRow("game over") << "over"
                               << "exit" << false;
    QTest::newRow("session end, idle") << "idle"
                                       << "session" << false;
    QTest::newRow("session end, game running") << "game"
                                               << "session" << true;
#if QT_CONFIG(sessionmanager)
    // Here the window closes without asking although a game is running, because the session
    // manager grants no leave to put a question to the user.
    QTest::newRow("forced session end, game running") << "game"
                                                      << "forced" << false;
#endif
}

void MainWindowTest::closingAsksOnlyDuringGame()
{
    QFETCH(QString, phase);
    QFETCH(QString, source);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // A game of one digit: the computer hides 7 and guesses 1, so the player's 7 wins in the first
    // round. Phases that never begin a game leave the picks unused.
    ReplayedPicks picks(run.form->Session().Computer(), QStringLiteral("7") + QStringLiteral("1"));
    // For "game" and "over" NewComputerGame presses F2 once more, which is harmless: a second F2
    // during the number entry asks nothing.
    if (phase != QLatin1String("idle"))
        QTest::keyClick(run.form.get(), Qt::Key_F2);
    if (phase == QLatin1String("game") || phase == QLatin1String("over"))
        run.NewComputerGame(QStringLiteral("8"));
    if (phase == QLatin1String("over")) {
        run.Type(QStringLiteral("7"));
        run.Press(Qt::Key_Return);
        QVERIFY(!run.form->Session().GameUnderWay());
        // The congratulation was recorded as well; it is dropped so that the counts below cover
        // only the close request.
        run.boxes.clear();
    }
    // Changes the stored colour from its default 1 to 4. The file then tells whether the settings
    // were saved: 1 after a refused close, 4 after a real one.
    run.Get<QAction>("MnuViewAdverColor1_4")->trigger();

    // "Выход", the close box and the end of the session are one close request.
    const auto request = [&] {
        if (source == QLatin1String("exit"))
            run.Get<QAction>("MnuGameExit")->trigger();
        else if (source == QLatin1String("session"))
            return run.form->SessionEnding(true);
        else if (auto* manager = qApp->findChild<QSessionManager*>())
            emit qApp->commitDataRequest(*manager);   // offscreen: no leave to ask
        // For the two sources that return nothing themselves, the window having vanished is the
        // sign that the request was granted.
        return !run.form->isVisible();
    };
    const bool ended = request();
    if (asks) {
        QVERIFY(!ended);
        QCOMPARE(run.boxes.size(), 1);
        QCOMPARE(run.boxes[0].text, Confirm);
        QVERIFY(run.form->isVisible());
        // A close refused with No must not write the settings either.
        QCOMPARE(run.Saved().ValColorAdver, qint16(1));
        // The same request is made again with Yes, which shows that the earlier No has not blocked
        // closing for good.
        run.answers = {MsgAnswer::Yes};
        QVERIFY(request());
        QCOMPARE(run.boxes.size(), 2);
        QVERIFY(!run.form->Session().GameUnderWay());
    } else {
        QVERIFY(ended);
        QVERIFY(run.boxes.isEmpty());
    }
    QVERIFY(!run.form->isVisible());
    QCOMPARE(run.Saved().ValColorAdver, qint16(4));
}

void MainWindowTest::signalEndsTheSession_data()
{
    QTest::addColumn<QString>("phase");
    QTest::newRow("address typed in the set-up") << "set-up";
    QTest::newRow("game running: no question") << "game";
    QTest::newRow("while the close question is open") << "question";
}

// A real SIGTERM to this process, wired as the program wires it.
void MainWindowTest::signalEndsTheSession()
{
#ifndef Q_OS_UNIX
    QSKIP("signals are Unix's");
#else
    QFETCH(QString, phase);
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    // Declared after `run`, so signal handling is taken down before the window is.
    EndSignals ending;
    QVERIFY(ending.Active());
    // The window is the connection's context, so the connection ends with it. The false passed
    // here makes the session end without a question, unlike the true used for a session that may
    // still be refused.
    connect(&ending, &EndSignals::EndRequested, run.form.get(), [&] { run.form->SessionEnding(false); });

    run.Get<QAction>("MnuGameNewNet")->trigger();
    run.Get<QRadioButton>("OptionServer_1")->click();
    QTest::keyClicks(run.Get<QLineEdit>("TextIPAdver"), QStringLiteral("192.0.2.17"));
    run.Get<QAction>("MnuViewMeColor1_5")->trigger();
    // In the other two phases a computer game is started from the opened set-up. The address typed
    // there must be saved even though its frame is no longer in use.
    if (phase != QLatin1String("set-up"))
        run.NewComputerGame(QStringLiteral("1234"));

    if (phase == QLatin1String("question")) {
        // The real box, whose nested loop takes the signal.
        run.form->SetMessageBoxHandler({});
        // close() blocks in the box's own event loop, so the signal has to be arranged beforehand.
        // The timer fires once that loop runs, when the question is already open.
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        run.form->close();
    } else {
        ::raise(SIGTERM);
    }
    // The signal reaches the window through the event loop, which is why its closing is awaited.
    QTRY_VERIFY(!run.form->isVisible());
    QVERIFY(run.boxes.isEmpty());
    // The question box must have gone along with the window and not be left waiting for an answer.
    QVERIFY(!QApplication::activeModalWidget());
    const SettingsRecord saved = run.Saved();
    QCOMPARE(saved.TextIPAdver, QStringLiteral("192.0.2.17"));
    QCOMPARE(saved.ValColorMe, qint16(5));
    QCOMPARE(saved.OptionServer, false);
#endif
}

void MainWindowTest::everyValueComesBackAsRead_data()
{
    QTest::addColumn<bool>("setUpOpened");   // the values in the controls, or only as read
    QTest::newRow("no game opened") << false;
    QTest::newRow("network set-up opened") << true;
}

void MainWindowTest::everyValueComesBackAsRead()
{
    QFETCH(bool, setUpOpened);
    // Values no box of the window would take as typed, each to be written back as it stands.
    QTemporaryDir dir;
    Run run(dir);
    // Longer than QLineEdit's default limit, and every byte that a line can hold.
    QByteArray address(40000, 'a');
    // Adds every byte value but the two that end a line, zero included: 254 bytes.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            address += char(b);
    }
    // A second equals sign in the line: only the first one may separate the name from the value.
    // The address is now 40000 + 254 + 2 = 40256 bytes long.
    address += "=x";
    // The numbers lie at or beyond the edges: a negative colour, the largest 16-bit one and the
    // smallest 32-bit port. "09x" is no number at all. The file is written as raw bytes, bypassing
    // the program's own writer, so that nothing is normalised on the way in.
    const QByteArray file =
        "[General]\r\nApplication=Game v1.4\r\nAppHelpFile=C:\\\xD1\xEF\xF0\xE0\xE2\xEA\xE0=1.chm\r\n\r\n"
        "[View]\r\nSortStep=0\r\nValColorMe=-7\r\nValColorAdver=32767\r\n\r\n"
        "[Network]\r\nLocalPortNum=-2147483648\r\nTextIPAdver="
        + address + "\r\nTextLenOfNum=09x\r\nOptionServer=0\r\n";
    QFile out(SettingsFile(run.id).Path());
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    run.Start();
    if (setUpOpened) {
        run.Get<QAction>("MnuGameNewNet")->trigger();
        // One character for each byte: the text must be neither cut at the box's usual limit nor
        // decoded in a way that merges or loses bytes.
        QCOMPARE(run.Get<QLineEdit>("TextIPAdver")->text().size(), address.size());
        QCOMPARE(run.Get<QLineEdit>("TextLenOfNum")->text(), QStringLiteral("09x"));
    }
    run.form->close();
    // An opened network set-up is not yet a game, so closing asks nothing.
    QVERIFY(run.boxes.isEmpty());
    QFile in(SettingsFile(run.id).Path());
    QVERIFY(in.open(QIODevice::ReadOnly));
    // The whole file is compared byte by byte, so order, line ends and the spelling of each value
    // count as well.
    QCOMPARE(in.readAll(), file);
}

void MainWindowTest::statusLineFollowsWidth()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    auto* status = run.Get<QLabel>("LabelStatus_0");
    auto* counter = run.Get<QLabel>("LabelStatus_1");
    // What the platform adds at the left and right together. The widths in the layout are outer
    // ones, so this has to come off to get positions inside the window.
    const int frame = run.form->frameGeometry().width() - run.form->width();
    // QRect::right() is the last column inside the rectangle, hence the + 1 for the edge itself.
    // The move counter ends at the window's edge, and the status label ends where the counter
    // begins.
    QCOMPARE(counter->geometry().right() + 1, Px(6470) - frame);
    QCOMPARE(status->geometry().right() + 1, counter->x());
    QCOMPARE(status->x(), Px(60));

    run.form->SetOuterWidth(9660);
    QCOMPARE(run.form->frameGeometry().width(), Px(9660));
    QCOMPARE(counter->x(), Px(9660) - frame - Px(1035));
    QCOMPARE(counter->width(), Px(1035));
    // The label gets what is left: the whole width less the counter's 1035 twips, the margin of 60
    // and the frame. Each length is converted by itself, as the layout does, so that the rounding
    // agrees.
    QCOMPARE(status->width(), Px(9660) - frame - Px(1035) - Px(60));
    // At this width the chat frame fits whole; at 6470 it starts beyond the edge.
    run.Get<QAction>("MnuGameNewNet")->trigger();
    QCOMPARE(run.form->frameGeometry().width(), Px(9660));
    QVERIFY(run.Get<QWidget>("FrameChat")->geometry().right() < run.form->ClientWidthPx());

    run.form->setWindowState(Qt::WindowMinimized);
    // A width set while the window is minimised is held back: the counter keeps its place for 9660
    // until the window is restored, and only then moves to the one for 6470.
    run.form->SetOuterWidth(6470);
    QCOMPARE(counter->x(), Px(9660) - frame - Px(1035));
    run.form->setWindowState(Qt::WindowNoState);
    QCOMPARE(counter->x(), Px(6470) - frame - Px(1035));
}

// The bar's captions are in the layout's font, the bar as tall as the desktop makes a
// menu bar with the same captions (or as its captions need, if taller): the window is
// that bar over the layout's client area. The desktop's text height is taken from the
// layout face at the desktop's size, so another face may differ by a pixel.
void MainWindowTest::menuBarKeepsTheDesktopHeight()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    QMenuBar* bar = run.form->menuBar();
    // Measures a menu bar that has nothing to do with the game's layout: a fresh main window,
    // never shown, gets the same captions in the given font and is asked for its preferred height.
    // Only the texts are passed on, so the real menus are not touched.
    auto heightIn = [bar](const QFont& font) {
        QMainWindow probe;
        probe.menuBar()->setFont(font);
        const auto menus = bar->actions();
        for (QAction* menu : menus)
            probe.menuBar()->addAction(menu->text());
        return probe.menuBar()->sizeHint().height();
    };
    const int desktop = heightIn(QApplication::font("QMenuBar"));
    const int captions = heightIn(run.form->font());
    QCOMPARE(bar->font(), run.form->font());
    // The bar takes the larger of the two heights, with the one pixel of leeway explained above.
    // The next check allows none downwards, since the captions must not be cut off.
    QVERIFY2(qAbs(bar->height() - qMax(desktop, captions)) <= 1, qPrintable(QString::number(bar->height())));
    QVERIFY(bar->height() >= captions);
    QCOMPARE(run.form->height(), bar->height() + Px(5055));
    const QWidget* client = run.Get<QWidget>("ClientArea");
    QCOMPARE(client->geometry(), QRect(0, bar->height(), run.form->ClientWidthPx(), Px(5055)));
}

void MainWindowTest::gameMenuChecksNetwork()
{
    QTemporaryDir dir;
    Run run(dir);
    run.Start();
    auto* item = run.Get<QAction>("MnuGameNewNet");
    QVERIFY(item->isEnabled());
    QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F3));
    // Set to the wrong state on purpose, so that opening the menu has something to correct. This
    // way the test proves the update on machines with a network and without one.
    item->setEnabled(!NetworkPresent());
    // Emitting the signal runs the menu's check without popping up a real menu.
    emit run.Get<QMenu>("MnuGame")->aboutToShow();
    QCOMPARE(item->isEnabled(), NetworkPresent());
}

void MainWindowTest::helpKeyFromAnywhere()
{
    QTemporaryDir dir;
    Run run(dir);
    RecordingShell shell;
    run.Start();
    run.form->SetShell(&shell);
    QTest::keyClick(run.form.get(), Qt::Key_F2);
    // The key goes to the number box, which has the focus, not to the window: help must work from
    // inside a text box too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(run.boxes.size(), 1);
    QCOMPARE(run.boxes[0].icon, MsgIcon::Exclamation);
    QCOMPARE(run.boxes[0].buttons, MsgButtons::Ok);
    QVERIFY(run.boxes[0].text.contains(QStringLiteral("Game.chm")));
    QVERIFY(shell.opened.isEmpty());

    // An empty file under the expected name: it now exists, so the message about a missing file no
    // longer applies.
    QFile help(dir.filePath(QStringLiteral("Game.chm")));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
#ifdef Q_OS_WIN
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(run.boxes.size(), 1);
    QCOMPARE(shell.opened.size(), 1);
#else
    // The program's own help window: an empty file is no help file, the real one opens,
    // once, and the game goes on beside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(run.boxes.size(), 2);
    QCOMPARE(run.boxes[1].text, QStringLiteral("Ошибка при открытии файла справки Game.chm"));
    QVERIFY(help.remove());
    QVERIFY(QFile::copy(QStringLiteral(TSIF_HELP_FILE), help.fileName()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // A second request, this time through the menu item, while the help window is already open.
    // The count below shows that it brings no second window.
    emit run.Get<QAction>("MnuHelpShow")->triggered();
    QCOMPARE(run.boxes.size(), 2);
    QList<QWidget*> helpWindows;
    // The list of top-level windows may hold hidden ones as well, so both the name and the
    // visibility are checked.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible())
            helpWindows << w;
    QCOMPARE(helpWindows.size(), 1);
    QVERIFY(shell.opened.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    // The help window may have taken the activation when it opened, so the game's window is
    // brought back before typing goes on.
    run.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(run.form.get()));
    run.Get<QLineEdit>("TextSetNum")->setFocus();
    run.Type(QStringLiteral("12"));
    QCOMPARE(run.Get<QLineEdit>("TextSetNum")->text(), QStringLiteral("12"));
#endif
    QVERIFY(run.form->Session().ComputerGameUnderWay());
}

void MainWindowTest::realBoxIsPlainRussianAndDefaultsToNo()
{
    QString seen;
    // Queued before the box is opened, because ShowMsgBox returns only once the box is answered.
    // The timer fires inside the box's event loop, when it is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(box->windowTitle(), box->text(), box->button(QMessageBox::Yes)->text(),
                        box->button(QMessageBox::No)->text())
                   .arg(box->textFormat() == Qt::PlainText)
                   .arg(box->defaultButton() == box->button(QMessageBox::No));
        // Return presses the default button, so the No checked at the end comes from the box's own
        // default and not from a button chosen here.
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The tags must appear as typed and not turn the number bold, and the "\r\n" must reach the
    // box as a plain "\n". Both show in the recorded text, where the two trailing 1s stand for
    // plain text format and No as the default.
    const MsgAnswer answer =
        ShowMsgBox(nullptr, {QStringLiteral("<b>12</b>\r\nдва"), MsgButtons::YesNo, MsgIcon::Question});
    QCOMPARE(seen, QStringLiteral("Цифролов|<b>12</b>\nдва|Да|Нет|1|1"));
    QCOMPARE(answer, MsgAnswer::No);

    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->button(QMessageBox::Ok)->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QCOMPARE(ShowMsgBox(nullptr, {QStringLiteral("x"), MsgButtons::Ok, MsgIcon::Exclamation}), MsgAnswer::Ok);
    QCOMPARE(seen, QStringLiteral("ОК"));
}

// The class with Q_OBJECT lives in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
