// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader announces for each control of the main window, and where Tab goes.
#include "ui/accessibility.h"
#include "ui/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString AccessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textBoxesNamedByTheirLabels_data();
    void textBoxesNamedByTheirLabels();
    void everyControlIsNamed();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();

private:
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
    form = std::make_unique<FormMain>(AppIdentity{dir->path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11});
    form->SetMessageBoxHandler([](const MsgRequest& r) { return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No; });
    SetUpAccessibility(form.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void AccessibilityTest::cleanup()
{
    form.reset();
    dir.reset();
}

void AccessibilityTest::textBoxesNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");   // a label's object name, or a frame's
    QTest::newRow("number to hide") << "TextGameNew" << "Label1_2";
    QTest::newRow("own number") << "TextMeNum" << "Label1_0";
    QTest::newRow("own address") << "TextIPMe" << "Label4";
    QTest::newRow("peer's address") << "TextIPAdver" << "Label3";
    QTest::newRow("digits") << "TextLenOfNum" << "Label5";
    QTest::newRow("own chat") << "TextMessageFromMe" << "Label2_0";
    QTest::newRow("peer's chat") << "TextMessageFromAdver" << "Label2_1";
    QTest::newRow("guess, no label") << "TextSetNum" << "FrameAdver";
    QTest::newRow("own log, no label") << "TextFromMe" << "FrameAdver";
    QTest::newRow("peer's log, no label") << "TextFromAdver" << "FrameMe";
}

void AccessibilityTest::textBoxesNamedByTheirLabels()
{
    QFETCH(QString, control);
    QFETCH(QString, label);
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
            Get<QGroupBox>(label)->setTitle(text);
    };
    QVERIFY(!caption().trimmed().isEmpty());
    QCOMPARE(AccessibleName(box), caption().trimmed());
    // Captions change during play (the number's length, a network game); the name follows.
    setCaption(QStringLiteral("Загадайте число из 5 знаков"));
    QCOMPARE(AccessibleName(box), QStringLiteral("Загадайте число из 5 знаков"));
}

void AccessibilityTest::everyControlIsNamed()
{
    const auto widgets = form->findChildren<QWidget*>();
    int stops = 0;
    for (QWidget* w : widgets) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty())
            continue;
        ++stops;
        QVERIFY2(!AccessibleName(w).isEmpty(), qPrintable(w->objectName()));
    }
    QVERIFY(stops >= 15);
    // Where a frame holds a guess box and a log, the log says what it lists.
    QVERIFY(!Get<QWidget>(QStringLiteral("TextFromMe"))->accessibleDescription().isEmpty());
    QVERIFY(!Get<QWidget>(QStringLiteral("TextFromAdver"))->accessibleDescription().isEmpty());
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
    // the pair of option buttons, at the first; the arrow keys move between the two.
    QTest::newRow("server") << "FrameNetParam" << 0
                            << QStringList{"TextIPMe", "OptionServer_0", "TextLenOfNum", "CommandConnection"};
    QTest::newRow("client") << "FrameNetParam" << 1
                            << QStringList{"TextIPMe", "TextIPAdver", "OptionServer_0", "CommandConnection"};
    QTest::newRow("chat") << "FrameChat" << 0 << QStringList{"TextMessageFromMe", "TextMessageFromAdver"};
}

void AccessibilityTest::tabFollowsReadingOrder()
{
    QFETCH(QString, frame);
    QFETCH(int, role);
    QFETCH(QStringList, order);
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

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
