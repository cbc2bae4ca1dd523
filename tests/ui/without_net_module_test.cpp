// SPDX-License-Identifier: GPL-3.0-or-later
// The real window where the network module is missing: this test has none beside it and
// none linked in. Choosing network play says why it is unavailable, and the game against
// the computer goes on as it was.
#include "base/app_identity.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class WithoutNetModuleTest : public QObject {
    Q_OBJECT
private slots:
    void networkPlayRefusedComputerGameGoesOn();
};

void WithoutNetModuleTest::networkPlayRefusedComputerGameGoesOn()
{
    QTemporaryDir dir;
    FormMain form(AppIdentity{dir.path(), QStringLiteral("game"), QStringLiteral("game"), 1, 4, 11});
    QList<MsgRequest> boxes;
    form.SetMessageBoxHandler([&](const MsgRequest& r) {
        boxes.append(r);
        // A box runs a loop of its own, as the real one does.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Yes;
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const bool underWay = form.Session().GameUnderWay();
    const Phase phase = form.Session().CurrentPhase();
    QVERIFY(underWay);
    auto* status = form.findChild<QLabel*>(QStringLiteral("LabelStatus_0"));
    QVERIFY(status);
    const QString statusBefore = status->text();

    auto* item = form.findChild<QAction*>(QStringLiteral("MnuGameNewNet"));
    QVERIFY(item);
    item->trigger();
    // One plain box that names the file and the reason, and no question about the game.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].buttons, MsgButtons::Ok);
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Игра по сети недоступна")), qPrintable(boxes[0].text));
    QVERIFY2(boxes[0].text.contains(QStringLiteral("tsifrolov-net"))
                 && boxes[0].text.contains(QStringLiteral("рядом с программой")),
             qPrintable(boxes[0].text));
    QCOMPARE(form.Session().GameUnderWay(), underWay);
    QCOMPARE(form.Session().CurrentPhase(), phase);
    QCOMPARE(status->text(), statusBefore);
    auto* setUp = form.findChild<QWidget*>(QStringLiteral("FrameNetParam"));
    QVERIFY(!setUp || !setUp->isVisible());

    // The computer game still takes a guess.
    const int movesBefore = form.Game().MovesMe + form.Game().MovesAdver;
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5678"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(form.Game().MovesMe + form.Game().MovesAdver > movesBefore);

    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly))
        QVERIFY(!maps.readAll().contains("libQt6Network"));
}

QTEST_MAIN(WithoutNetModuleTest)
#include "without_net_module_test.moc"
