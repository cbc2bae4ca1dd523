// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader announces for each control of the main window, and where Tab goes.
#include "tests/ui/modal_answer.h"
#include "tests/net/fake_discovery.h"
#include "tests/net/window_copy.h"
#include "tests/ui/accessibility_on.h"
#include "ui/accessibility.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QActionGroup>
#include <QMenu>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QString AccessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// What a screen reader would be told: every accessibility event, with what its object
// was at that moment (a notification's name changes with the next one).
struct Heard {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;
    QString inserted;              // TextInserted only
    bool defaultChanged = false;   // StateChanged only
};
QList<Heard> heard;

void Listen(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    Heard h{event->type(), event->object(), iface ? iface->role() : QAccessible::NoRole,
            iface ? iface->text(QAccessible::Name) : QString(), QString()};
    if (event->type() == QAccessible::TextInserted)
        h.inserted = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    if (event->type() == QAccessible::StateChanged)
        h.defaultChanged = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().defaultButton;
    heard << h;
}

// What the notifications spoke, in order.
QStringList Spoken()
{
    QStringList said;
    for (const Heard& h : std::as_const(heard)) {
        if (h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification)
            said << h.name;
    }
    return said;
}

}   // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textBoxesNamedByTheirLabels_data();
    void textBoxesNamedByTheirLabels();
    void everyControlIsNamed();
    void namesHaveNoStrayBlanks();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void rolePairIsOneTabStop();
    void readOnlyBoxesAreReadOnly_data();
    void readOnlyBoxesAreReadOnly();
    void statusBarHoldsBothParts();
    void guessIsInsertedAndSpoken();
    void opponentsChatIsSpoken();
    void endOfGameBoxIsAnAlert();
    void menusFromTheKeyboard_data();
    void menusFromTheKeyboard();
    void viewChoicesAreRadioItems();
    void defaultButtonChangeIsTold();
    void openedFrameIsSpoken_data();
    void openedFrameIsSpoken();
    void connectionIsSpoken();
    void serverListIsSpoken();

private:
    // The network set-up as F3 opens it, which builds every frame.
    void OpenSetUp() const { QTest::keyClick(form.get(), Qt::Key_F3); }
    template <class T> T* Get(const QString& name) const
    {
        T* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FormMain> form;
};

void AccessibilityTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    form =
        std::make_unique<FormMain>(AppIdentity{dir->path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11});
    form->SetMessageBoxHandler([](const MsgRequest& r) {
        return AnswerAfterOpen(r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No);
    });
    SetUpAccessibility(form.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void AccessibilityTest::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    heard.clear();
    form.reset();
    dir.reset();
}

void AccessibilityTest::textBoxesNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");   // a label's object name, or a frame's
    QTest::newRow("number to hide") << "TextGameNew"
                                    << "Label1_2";
    QTest::newRow("own number") << "TextMeNum"
                                << "Label1_0";
    QTest::newRow("own address") << "TextIPMe"
                                 << "Label4";
    QTest::newRow("peer's address") << "TextIPAdver"
                                    << "Label3";
    QTest::newRow("digits") << "TextLenOfNum"
                            << "Label5";
    QTest::newRow("own chat") << "TextMessageFromMe"
                              << "Label2_0";
    QTest::newRow("peer's chat") << "TextMessageFromAdver"
                                 << "Label2_1";
    QTest::newRow("guess, no label") << "TextSetNum"
                                     << "FrameAdver";
    QTest::newRow("own log, no label") << "TextFromMe"
                                       << "FrameAdver";
    QTest::newRow("peer's log, no label") << "TextFromAdver"
                                          << "FrameMe";
}

void AccessibilityTest::textBoxesNamedByTheirLabels()
{
    QFETCH(QString, control);
    QFETCH(QString, label);
    OpenSetUp();
    QWidget* box = Get<QWidget>(control);
    auto caption = [&]() {
        if (auto* l = form->findChild<QLabel*>(label))
            return l->text();
        return Get<QGroupBox>(label)->title();
    };
    auto setCaption = [&](const QString& text) {
        if (auto* l = form->findChild<QLabel*>(label))
            l->setText(text);
        else
            SetFrameTitle(Get<QGroupBox>(label), text);
    };
    QVERIFY(!caption().trimmed().isEmpty());
    QCOMPARE(AccessibleName(box), caption().trimmed());
    // Captions change during play (the number's length, a network game); the name follows.
    setCaption(QStringLiteral("Загадайте число из 5 знаков"));
    QCOMPARE(AccessibleName(box), QStringLiteral("Загадайте число из 5 знаков"));
}

void AccessibilityTest::everyControlIsNamed()
{
    OpenSetUp();
    const auto widgets = form->findChildren<QWidget*>();
    int stops = 0;
    for (QWidget* w : widgets) {
        if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty())
            continue;
        ++stops;
        QVERIFY2(!AccessibleName(w).isEmpty(), qPrintable(w->objectName()));
    }
    QVERIFY(stops >= 15);
    // Where a frame holds a guess box and a log, the log says what it lists.
    QVERIFY(!Get<QWidget>(QStringLiteral("TextFromMe"))->accessibleDescription().isEmpty());
    QVERIFY(!Get<QWidget>(QStringLiteral("TextFromAdver"))->accessibleDescription().isEmpty());
    // The containers: the menu bar, its menus and the frames.
    QCOMPARE(AccessibleName(form->menuBar()), QStringLiteral("Главное меню"));
    QCOMPARE(AccessibleName(Get<QWidget>(QStringLiteral("MnuViewSort"))), QStringLiteral("Расположение ходов"));
    for (const char* frame : {"FrameGameNew", "FrameMe", "FrameAdver", "FrameNetParam", "FrameChat"})
        QVERIFY2(!AccessibleName(Get<QWidget>(QLatin1String(frame))).isEmpty(), frame);
    // The etched lines are separators rather than unnamed containers.
    for (const char* line : {"Line1", "Line2", "Line3", "Line4"})
        QCOMPARE(QAccessible::queryAccessibleInterface(Get<QWidget>(QLatin1String(line)))->role(),
                 QAccessible::Separator);
}

// A caption's trailing blank (the frames' titles end in one) read as part of the name
// gives «Вы разгадываете  panel»: names are the captions without it, in every phase.
void AccessibilityTest::namesHaveNoStrayBlanks()
{
    QStringList stray;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* iface, int depth) {
        if (!iface || depth > 12)
            return;
        const QString name = iface->text(QAccessible::Name);
        if (name != name.trimmed())
            stray << QStringLiteral("«%1» %2").arg(name, iface->object() ? iface->object()->objectName() : QString());
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i), depth + 1);
    };
    const auto check = [&] {
        stray.clear();
        walk(QAccessible::queryAccessibleInterface(form.get()), 0);
        return stray;
    };
    OpenSetUp();
    QVERIFY2(check().isEmpty(), qPrintable(stray.join(QLatin1Char('|'))));
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5678"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(check().isEmpty(), qPrintable(stray.join(QLatin1Char('|'))));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(Get<QGroupBox>(QStringLiteral("FrameAdver")))->text(QAccessible::Name),
        QStringLiteral("Вы разгадываете"));
}

void AccessibilityTest::tabFollowsReadingOrder_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("role");   // the option button to select first
    QTest::addColumn<QStringList>("order");
    QTest::newRow("hiding a number") << "FrameGameNew" << 0 << QStringList{"TextGameNew", "CommandGameNew"};
    QTest::newRow("own number") << "FrameMe" << 0 << QStringList{"TextMeNum", "TextFromAdver"};
    QTest::newRow("guessing") << "FrameAdver" << 0 << QStringList{"TextSetNum", "CommandSet", "TextFromMe"};
    // The digits box stands in the row of the server's option button. Tab stops once in
    // the pair of option buttons, at the selected one.
    QTest::newRow("server") << "FrameNetParam" << 0
                            << QStringList{"TextIPMe", "OptionServer_0", "TextLenOfNum", "CommandConnection"};
    QTest::newRow("client") << "FrameNetParam" << 1
                            << QStringList{"TextIPMe", "TextIPAdver", "OptionServer_1", "CommandConnection"};
    QTest::newRow("chat") << "FrameChat" << 0 << QStringList{"TextMessageFromMe", "TextMessageFromAdver"};
}

void AccessibilityTest::tabFollowsReadingOrder()
{
    QFETCH(QString, frame);
    QFETCH(int, role);
    QFETCH(QStringList, order);
    OpenSetUp();
    auto* box = Get<QGroupBox>(frame);
    Get<QRadioButton>(QStringLiteral("OptionServer_%1").arg(role))->setChecked(true);
    box->show();
    QWidget* first = Get<QWidget>(order.first());
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);

    QStringList visited{order.first()};
    for (int i = 1; i < order.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == first || now->parentWidget() != box)
            break;
        visited << now->objectName();
    }
    QCOMPARE(visited, order);
}

// The arrow keys move the selection within the pair, and the Tab stop goes with it. They
// choose as a click does: the click's handler moves the focus into the client's address
// box, so that what is typed next lands there.
void AccessibilityTest::rolePairIsOneTabStop()
{
    OpenSetUp();
    auto* frame = Get<QGroupBox>(QStringLiteral("FrameNetParam"));
    auto* server = Get<QRadioButton>(QStringLiteral("OptionServer_0"));
    auto* client = Get<QRadioButton>(QStringLiteral("OptionServer_1"));
    auto* connect = Get<QWidget>(QStringLiteral("CommandConnection"));
    frame->show();
    server->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), server);
    QTest::keyClick(server, Qt::Key_Down);
    QVERIFY(client->isChecked());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("TextIPAdver"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10.0.0.7"));
    QCOMPARE(Get<QLineEdit>(QStringLiteral("TextIPAdver"))->text(), QStringLiteral("10.0.0.7"));
    // The mouse does the same.
    QTest::mouseClick(server, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("TextLenOfNum"));
    client->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(client, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("TextIPAdver"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), client);
    QTest::keyClick(client, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), connect);
    QTest::keyClick(connect, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), client);
    QTest::keyClick(client, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("TextIPAdver"));
}

void AccessibilityTest::readOnlyBoxesAreReadOnly_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("lock");   // locked by the game, as at its end
    QTest::newRow("own number") << "TextMeNum" << true << false;
    QTest::newRow("own address") << "TextIPMe" << true << false;
    QTest::newRow("guess") << "TextSetNum" << false << false;
    QTest::newRow("guess after a game") << "TextSetNum" << true << true;
    QTest::newRow("peer's address") << "TextIPAdver" << false << false;
}

void AccessibilityTest::readOnlyBoxesAreReadOnly()
{
    QFETCH(QString, box);
    QFETCH(bool, readOnly);
    QFETCH(bool, lock);
    OpenSetUp();
    QVERIFY(SwitchAccessibilityOn());
    QAccessible::installUpdateHandler(Listen);
    auto* edit = Get<QLineEdit>(box);
    if (lock)
        Get<QLineEdit>(QStringLiteral("TextSetNum"))->setReadOnly(true);
    const bool lockTold = std::any_of(heard.cbegin(), heard.cend(), [&](const Heard& h) {
        return h.type == QAccessible::StateChanged && h.object == edit;
    });
    QCOMPARE(lockTold, lock);
    edit->setText(QStringLiteral("0427"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(bool(iface->state().readOnly), readOnly);
    QCOMPARE(bool(iface->state().editable), !readOnly);
    QCOMPARE(iface->editableTextInterface() != nullptr, !readOnly);
    QVERIFY(iface->state().focusable);
    // Still read like any text box: the text, a word of it, the caret.
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 4);
    QCOMPARE(text->text(1, 3), QStringLiteral("42"));
    int start = -1, end = -1;
    QCOMPARE(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QStringLiteral("0427"));
    // The caret stands at the end once a text is set; the word and the line there are the
    // whole number (Qt's own answer to this never returns).
    QCOMPARE(text->cursorPosition(), 4);
    for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                          QAccessible::LineBoundary}) {
        const QString at = text->textAtOffset(4, boundary, &start, &end);
        QCOMPARE(at, boundary == QAccessible::CharBoundary ? QString() : QStringLiteral("0427"));
    }
    QCOMPARE(text->textBeforeOffset(4, QAccessible::CharBoundary, &start, &end), QStringLiteral("7"));
    text->setCursorPosition(3);
    QCOMPARE(edit->cursorPosition(), 3);
    // An editable box takes text from a screen reader through its own filter.
    if (!readOnly) {
        iface->editableTextInterface()->insertText(0, QStringLiteral("9x"));
        QCOMPARE(edit->text(),
                 box == QLatin1String("TextIPAdver") ? QStringLiteral("9x0427") : QStringLiteral("90427"));
    }
}

void AccessibilityTest::statusBarHoldsBothParts()
{
    auto* status = Get<QLabel>(QStringLiteral("LabelStatus_0"));
    auto* counter = Get<QLabel>(QStringLiteral("LabelStatus_1"));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(status)->parent();
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->parent()->object(), form->centralWidget());
    QCOMPARE(bar->indexOfChild(QAccessible::queryAccessibleInterface(counter)), 1);
    // A move made: the counter shows its count padded with a blank, read without it.
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5678"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(counter->text(), QStringLiteral("Ходов: 1 "));
    QStringList parts;
    for (int i = 0; i < bar->childCount(); ++i) {
        if (!bar->child(i)->state().invisible && bar->child(i)->role() != QAccessible::Notification)
            parts << bar->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(parts, (QStringList{"Ваш ход", "Ходов: 1"}));
    // Where the window stands: the bar spans the client area under the separator.
    const QRect r = bar->rect();
    QCOMPARE(r.width(), form->ClientWidthPx());
    QVERIFY(r.contains(QAccessible::queryAccessibleInterface(counter)->rect()));
}

// The score of each exchange is inserted into both logs and spoken by a
// notification while the focus stays in the guess box.
void AccessibilityTest::guessIsInsertedAndSpoken()
{
    QVERIFY(SwitchAccessibilityOn());
    QAccessible::installUpdateHandler(Listen);
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::qWait(1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* guess = Get<QLineEdit>(QStringLiteral("TextSetNum"));
    QTRY_COMPARE(QApplication::focusWidget(), guess);
    heard.clear();
    QTest::keyClicks(guess, QStringLiteral("1243"));
    QTest::keyClick(guess, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), guess);

    const auto inserted = [](const char* log) {
        QString text;
        for (const Heard& h : std::as_const(heard)) {
            if (h.type == QAccessible::TextInserted && h.object && h.object->objectName() == QLatin1String(log))
                text += h.inserted;
        }
        return text;
    };
    const QString mine = Get<MultiLineTextBox>(QStringLiteral("TextFromMe"))->Text().simplified();
    const QString computers = Get<MultiLineTextBox>(QStringLiteral("TextFromAdver"))->Text().simplified();
    QVERIFY(mine.startsWith(QStringLiteral("1243  ").simplified()) && mine.endsWith(QStringLiteral("(1)")));
    // The logs take a turn's lines on the next turn of the event loop.
    QTRY_COMPARE(inserted("TextFromMe").simplified(), mine);
    QTRY_COMPARE(inserted("TextFromAdver").simplified(), computers);

    // One announcement for the exchange: a notification inside the status bar. The
    // guesses are spoken a digit at a time, not as quantities; the boxes keep "1243".
    QTRY_VERIFY(!Spoken().isEmpty());
    const QString scoreOfMine = mine.mid(mine.indexOf(QLatin1Char(' ')));
    const QString scoreOfComputers = computers.mid(computers.indexOf(QLatin1Char(' ')));
    QString computersGuess = computers.left(computers.indexOf(QLatin1Char(' ')));
    QCOMPARE(computersGuess.size(), 4);
    for (qsizetype i = 3; i > 0; --i)
        computersGuess.insert(i, QLatin1Char(' '));
    QTRY_COMPARE(Spoken().last(), QStringLiteral("Ваши ходы: 1 2 4 3") + scoreOfMine
                                      + QStringLiteral(" Ходы соперника: ") + computersGuess + scoreOfComputers);
    QWidget* notice = form->findChild<QWidget*>(QStringLiteral("StatusNotice"));
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->parent()->role(), QAccessible::StatusBar);

    // The next exchange is news of its own; a re-ordering of the logs is not.
    QTest::qWait(1);   // the exchange is over once control is back in the event loop
    heard.clear();
    QTest::keyClicks(guess, QStringLiteral("5678"));
    QTest::keyClick(guess, Qt::Key_Return);
    // Each line shows the notification anew with all the exchange has said so far; the
    // last showing, which a screen reader speaks, holds the whole exchange.
    QTRY_VERIFY(!Spoken().isEmpty() && Spoken().constLast().contains(QStringLiteral("(2) Ходы соперника: ")));
    QVERIFY(Spoken().constLast().startsWith(QStringLiteral("Ваши ходы: 5 6 7 8 ")));
    QTest::qWait(1);
    heard.clear();
    form->findChild<QAction*>(QStringLiteral("MnuViewSort1_1"))->trigger();
    QTest::qWait(50);   // the logs take their new text over the next turns
    QVERIFY(Spoken().isEmpty());
}

// The peer's chat arrives whole at each of their keystrokes: a line is spoken when it
// ends, an unfinished line once the peer pauses, and only what is new.
void AccessibilityTest::opponentsChatIsSpoken()
{
    OpenSetUp();
    QVERIFY(SwitchAccessibilityOn());
    QAccessible::installUpdateHandler(Listen);
    QTest::qWait(1);
    auto* frame = Get<QGroupBox>(QStringLiteral("FrameChat"));
    frame->show();
    Get<MultiLineTextBox>(QStringLiteral("TextMessageFromAdver"))->SetText(QStringLiteral("Прив"));
    Get<MultiLineTextBox>(QStringLiteral("TextMessageFromAdver"))->SetText(QStringLiteral("Привет!\r\n"));
    QCOMPARE(Spoken(), QStringList{"Сообщения соперника: Привет!"});
    QTest::qWait(1);
    Get<MultiLineTextBox>(QStringLiteral("TextMessageFromAdver"))->SetText(QStringLiteral("Привет!\r\nТвой"));
    Get<MultiLineTextBox>(QStringLiteral("TextMessageFromAdver"))->SetText(QStringLiteral("Привет!\r\nТвой ход"));
    QCOMPARE(Spoken().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(Spoken().size(), 2, 3000);
    QCOMPARE(Spoken().last(), QStringLiteral("Сообщения соперника: Твой ход"));
    QTest::qWait(1);
    // The peer corrects the last word and ends the line: only the correction is news.
    Get<MultiLineTextBox>(QStringLiteral("TextMessageFromAdver"))->SetText(QStringLiteral("Привет!\r\nТвой хо"));
    Get<MultiLineTextBox>(QStringLiteral("TextMessageFromAdver"))->SetText(QStringLiteral("Привет!\r\nТвой хоД\r\n"));
    QCOMPARE(Spoken().last(), QStringLiteral("Сообщения соперника: Д"));
    QCOMPARE(Spoken().size(), 3);
    // Our own chat box is not read back to us.
    QTest::qWait(1);
    {
        // Set as code sets it, not sent: no status of a missing connection to hear.
        auto* own = Get<MultiLineTextBox>(QStringLiteral("TextMessageFromMe"));
        const QSignalBlocker quiet(own);
        own->SetText(QStringLiteral("Привет\r\n"));
    }
    QCOMPARE(Spoken().size(), 3);
}

// The end of a game is told by the message box, which a screen reader reads as an alert.
void AccessibilityTest::endOfGameBoxIsAnAlert()
{
    QVERIFY(SwitchAccessibilityOn());
    QAccessible::installUpdateHandler(Listen);
    QAccessible::Role role = QAccessible::NoRole;
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        role = QAccessible::queryAccessibleInterface(box)->role();
        box->findChild<QPushButton*>()->click();
    });
    ShowMsgBox(form.get(), MsgRequest{QStringLiteral("Вы выиграли"), MsgButtons::Ok, MsgIcon::None});
    QCOMPARE(role, QAccessible::AlertMessage);
    const bool alerted = std::any_of(heard.cbegin(), heard.cend(), [](const Heard& h) {
        return h.type == QAccessible::Alert && h.role == QAccessible::AlertMessage;
    });
    QVERIFY(alerted);
}

void AccessibilityTest::menusFromTheKeyboard_data()
{
    QTest::addColumn<QList<int>>("keys");   // each with its modifiers
    QTest::addColumn<QString>("menu");      // the menu open at the end
    QTest::addColumn<QString>("current");   // its item under the highlight, or none
    const int alt = int(Qt::AltModifier);
    QTest::newRow("F10") << QList<int>{Qt::Key_F10} << "MnuGame"
                         << "";
    QTest::newRow("F10, Right") << QList<int>{Qt::Key_F10, Qt::Key_Right} << "MnuView"
                                << "";
    QTest::newRow("F10, Left") << QList<int>{Qt::Key_F10, Qt::Key_Left} << "MnuHelp"
                               << "";
    QTest::newRow("Alt, Down") << QList<int>{Qt::Key_Alt, Qt::Key_Down} << "MnuGame"
                               << "MnuGameNewComp";
    QTest::newRow("Alt+В") << QList<int>{alt | 0x0412} << "MnuView"
                           << "";
    // A menu opened by its letter has its first item highlighted already.
    QTest::newRow("Alt+С, Down") << QList<int>{alt | 0x0421, Qt::Key_Down} << "MnuHelp"
                                 << "MnuHelpAbout";
    QTest::newRow("into a submenu") << QList<int>{alt | 0x0412, Qt::Key_Down, Qt::Key_Right} << "MnuViewMeColor"
                                    << "MnuViewMeColor1_0";
    QTest::newRow("a letter in a submenu") << QList<int>{alt | 0x0412, 0x0426} << "MnuViewMeColor"
                                           << "";
}

// The menus by the desktop's keys alone; Esc goes back a level at a time.
void AccessibilityTest::menusFromTheKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, menu);
    QFETCH(QString, current);
    // Through the window system, as a keyboard's keys come (Alt alone and the menus'
    // shortcuts work there only); a letter typed into an open menu as its text.
    for (int key : keys) {
        const auto modifiers = Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask);
        const auto code = Qt::Key(key & ~Qt::KeyboardModifierMask);
        QWidget* popup = QApplication::activePopupWidget();
        QWindow* window = popup ? popup->windowHandle() : form->windowHandle();
        if (code >= 0x0400 && code < 0x0500)
            QTest::sendKeyEvent(QTest::Click, window, code, QString(QChar(code)).toLower(), modifiers);
        else
            QTest::keyClick(window, code, modifiers);
    }
    QMenu* open = nullptr;
    QTRY_VERIFY((open = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QCOMPARE(open->objectName(), menu);
    if (!current.isEmpty())
        QCOMPARE(open->activeAction() ? open->activeAction()->objectName() : QString(), current);
    // Spoken as its caption, without the mnemonic's mark.
    QCOMPARE(AccessibleName(open), open->title().remove(QLatin1Char('&')));
    while (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    if (form->menuBar()->activeAction())
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!form->menuBar()->activeAction());
}

// The exclusive choices of «Вид» are groups (drawn and announced as radio items), and their
// captions are those of the layout; a choice by a letter runs its handler.
void AccessibilityTest::viewChoicesAreRadioItems()
{
    for (const char* name : {"MnuViewSort", "MnuViewMeColor", "MnuViewAdverColor"}) {
        const auto items = Get<QMenu>(QLatin1String(name))->actions();
        QVERIFY(!items.isEmpty());
        for (QAction* item : items) {
            QVERIFY2(item->actionGroup() && item->actionGroup()->isExclusive(), qPrintable(item->objectName()));
            QCOMPARE(item->actionGroup(), items.first()->actionGroup());
        }
    }
    QCOMPARE(Get<QAction>(QStringLiteral("MnuViewMeColor1_4"))->text(), QStringLiteral("К&оричневый"));
    QAccessibleInterface* item =
        QAccessible::queryAccessibleInterface(Get<QMenu>(QStringLiteral("MnuViewSort")))->child(1);
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Последний внизу"));
    QVERIFY(item->state().checkable);
    // Alt+В, Ц (Цвет Ваш), К (Красный): the player's colour is index 3, the mark on it alone.
    QTest::sendKeyEvent(QTest::Click, form->windowHandle(), Qt::Key(0x0412), QStringLiteral("в"), Qt::AltModifier);
    for (char16_t letter : {u'ц', u'к'}) {
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::sendKeyEvent(QTest::Click, popup, Qt::Key(QChar(letter).toUpper().unicode()), QString(QChar(letter)),
                            Qt::NoModifier);
    }
    QTRY_COMPARE(form->Game().ValColorMe, qint16(3));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Get<QAction>(QStringLiteral("MnuViewMeColor1_%1").arg(i))->isChecked(), i == 3);
}

// Enter's button changes with the phase; a screen reader is told of both ends of it, once.
void AccessibilityTest::defaultButtonChangeIsTold()
{
    QVERIFY(SwitchAccessibilityOn());
    QTest::keyClick(form.get(), Qt::Key_F2);
    QAccessible::installUpdateHandler(Listen);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    auto* begin = Get<QPushButton>(QStringLiteral("CommandGameNew"));
    auto* enter = Get<QPushButton>(QStringLiteral("CommandSet"));
    QStringList told;
    for (const Heard& h : std::as_const(heard)) {
        if (h.type != QAccessible::StateChanged || !h.defaultChanged || !h.object)
            continue;
        if (h.object == begin || h.object == enter)
            told << h.object->objectName();
    }
    QCOMPARE(told, (QStringList{"CommandGameNew", "CommandSet"}));
    QVERIFY(!QAccessible::queryAccessibleInterface(begin)->state().defaultButton);
    QVERIFY(QAccessible::queryAccessibleInterface(enter)->state().defaultButton);
}

void AccessibilityTest::openedFrameIsSpoken_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("F2") << int(Qt::Key_F2) << "TextGameNew"
                        << "Игра с компьютером. Загадайте число";
    QTest::newRow("F3") << int(Qt::Key_F3) << "TextLenOfNum"
                        << "Параметры сети. Настройка игры по сети";
}

void AccessibilityTest::openedFrameIsSpoken()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(QString, spoken);
    QVERIFY(SwitchAccessibilityOn());
    QAccessible::installUpdateHandler(Listen);
    QTest::keyClick(form.get(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(Spoken(), QStringList{spoken});
}

// A connection made or lost is news wherever the focus is: two copies on loopback.
void AccessibilityTest::connectionIsSpoken()
{
    QVERIFY(SwitchAccessibilityOn());
    const qint32 port = FreeLoopbackPort();
    WindowCopy server(true, port);
    auto client = std::make_unique<WindowCopy>(false, port);
    QAccessible::installUpdateHandler(Listen);
    const auto spokenBy = [](const WindowCopy& copy) {
        QStringList said;
        QWidget* notice = copy.form->findChild<QWidget*>(QStringLiteral("StatusNotice"));
        for (const Heard& h : std::as_const(heard)) {
            if (h.type == QAccessible::ObjectShow && h.object == notice)
                said << h.name;
        }
        return said;
    };
    server.Connect();
    client->Connect();
    QTRY_VERIFY(server.Session().NetworkGameUnderWay());
    QTRY_VERIFY(client->Session().NetworkGameUnderWay());
    // Said with what else that turn of the event loop said.
    const auto told = [&](const WindowCopy& copy, const QString& news) {
        const QStringList said = spokenBy(copy);
        return !said.isEmpty() && said.last().endsWith(news);
    };
    QTRY_VERIFY(told(server, QStringLiteral("Соединение установлено")));
    QTRY_VERIFY(told(*client, QStringLiteral("Соединение установлено")));
    client.reset();
    QTRY_COMPARE(server.Status(), QStringLiteral("Соединение отсутствует"));
    QVERIFY(told(server, QStringLiteral("Соединение отсутствует")));
}

// The list of servers opens under the address box while the focus stays in the box, and
// closes into it: its opening is spoken, and the box, with the address picked, is told to
// have the focus again once the list has gone.
void AccessibilityTest::serverListIsSpoken()
{
    FakeDiscovery fake;
    form->SetDiscovery(&fake);
    OpenSetUp();
    Get<QRadioButton>(QStringLiteral("OptionServer_1"))->click();
    auto* address = Get<QLineEdit>(QStringLiteral("TextIPAdver"));
    QTRY_COMPARE(QApplication::focusWidget(), address);
    address->clear();
    fake.SetServers({{u"alpha"_qs, u"192.0.2.5"_qs, 18300, 4, u"1.4.11"_qs},
                     {u"beta"_qs, u"192.0.2.6"_qs, 18300, 6, u"1.4.11"_qs}});
    QVERIFY(SwitchAccessibilityOn());
    QTest::qWait(1);   // what the set-up said is over
    QAccessible::installUpdateHandler(Listen);
    QTest::keyClick(address, Qt::Key_Down);
    QAbstractItemView* popup = address->completer()->popup();
    QVERIFY(popup->isVisible());
    QTRY_COMPARE(Spoken(), QStringList{"Серверы в локальной сети: 2"});
    heard.clear();
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(address->text(), u"192.0.2.5"_qs);
    const auto focusTold = [] {
        return std::count_if(heard.cbegin(), heard.cend(), [](const Heard& h) {
            return h.type == QAccessible::Focus && h.object && h.object->objectName() == QLatin1String("TextIPAdver");
        });
    };
    QTRY_COMPARE(focusTold(), 1);
    QVERIFY(!popup->isVisible());
    QCOMPARE(QApplication::focusWidget(), address);
    QCOMPARE(QAccessible::queryAccessibleInterface(address)->text(QAccessible::Value), u"192.0.2.5"_qs);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
