// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux copy of a network game against the Windows copy under Wine, on one X server in
// one network namespace (tests/windows/wine_checks.sh runs it). The Linux copy is the real
// window; the Windows copy is the real program, driven by keys and clicks through xdotool.
// Text crosses into and out of the Windows copy through the clipboard, as a user would
// paste and copy it, so the Cyrillic chat is checked in both directions.
#include "tests/net/playing_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

namespace {

QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

// Runs xdotool and returns its output; a step of the driver, bounded in time.
QString Xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}   // namespace

class WinePeer : public QObject {
    Q_OBJECT
private slots:
    void networkGameWithCyrillicChat();

private:
    QString winWindow;
    void Key(const QString& keys)
    {
        Xdotool({"key", "--delay", "80", "--window", winWindow, keys});
        QTest::qWait(300);
    }
    void Type(const QString& text)
    {
        Xdotool({"type", "--delay", "80", "--window", winWindow, text});
        QTest::qWait(300);
    }
    // A click at the place where the Linux copy has the same control: both windows share
    // one layout in twips, and Wine's X window is the client area.
    void ClickLike(QWidget* control, const QWidget* form)
    {
        const QPoint at = control->mapTo(form, control->rect().center());
        Xdotool({"windowactivate", "--sync", winWindow});
        Xdotool({"mousemove", "--window", winWindow, QString::number(at.x()), QString::number(at.y())});
        Xdotool({"click", "1"});
        QTest::qWait(300);
    }
};

void WinePeer::networkGameWithCyrillicChat()
{
    const QString game = Env("TSIF_WINE_GAME");
    const qint32 port = Env("TSIF_WINE_PORT").toInt();
    QVERIFY2(!game.isEmpty() && port > 0, "TSIF_WINE_GAME and TSIF_WINE_PORT name the Windows copy and the port");

    PlayingCopy linux(true, port);
    linux.Connect();
    QVERIFY2(linux.boxes.isEmpty(), qPrintable(linux.boxes.join(u" / "_qs)));

    // The Windows copy, a client of 127.0.0.1 on that port (its settings file says so).
    QProcess windows;
    windows.setWorkingDirectory(game);
    windows.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windows.start(Env("TSIF_WINE"), {QStringLiteral("./tsifrolov.exe")});
    QVERIFY2(
        QTest::qWaitFor(
            [&] {
                winWindow = Xdotool({"search", "--onlyvisible", "--classname", "tsifrolov.exe"}).section(u'\n', 0, 0);
                return !winWindow.isEmpty();
            },
            60000),
        "the Windows copy's window did not open within 60 s");
    Xdotool({"windowactivate", "--sync", winWindow});
    QTest::qWait(1000);

    Key(QStringLiteral("F3"));
    Key(QStringLiteral("Return"));
    QVERIFY2(QTest::qWaitFor([&] { return linux.Shown("FrameGameNew"); }, 30000),
             qPrintable(u"the Windows copy did not connect within 30 s; status: "_qs + linux.Status()));

    linux.HideNumber(u"1234"_qs);
    Type(QStringLiteral("5678"));
    Key(QStringLiteral("Return"));
    QVERIFY2(QTest::qWaitFor([&] { return linux.Game().NumAdver == u"5678"_qs; }, 20000),
             "the Windows copy's number did not arrive within 20 s");

    // One exchange: the server moves first, then the Windows copy by keys.
    linux.Guess(u"5670"_qs);
    QVERIFY2(QTest::qWaitFor([&] { return linux.Status() == u"Ход соперника"_qs; }, 5000), qPrintable(linux.Status()));
    Type(QStringLiteral("1239"));
    Key(QStringLiteral("Return"));
    QVERIFY2(QTest::qWaitFor([&] { return linux.Game().MovesAdver == 1; }, 20000),
             "the Windows copy's guess did not arrive within 20 s");
    QCOMPARE(linux.Game().MoveAdver, u"1239"_qs);

    // Windows to Linux: pasted into the Windows copy's chat box, it goes out as typed.
    const QString fromWindows = u"Привет из Windows: ёЁ №"_qs;
    QGuiApplication::clipboard()->setText(fromWindows);
    ClickLike(linux.Chat(), linux.form.get());
    Key(QStringLiteral("ctrl+v"));
    QVERIFY2(QTest::qWaitFor([&] { return linux.Received()->Text() == fromWindows; }, 20000),
             qPrintable(u"the Linux copy received: "_qs + linux.Received()->Text()));

    // Linux to Windows: typed here, copied out of the Windows copy's received box.
    const QString fromLinux = u"Ответ из Linux: щука"_qs;
    for (QChar c : fromLinux)
        QTest::sendKeyEvent(QTest::Click, linux.Chat(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QGuiApplication::clipboard()->setText(QString());
    QTest::qWait(1000);
    ClickLike(linux.Received(), linux.form.get());
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("ctrl+c"));
    QVERIFY2(QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text() == fromLinux; }, 20000),
             qPrintable(u"the Windows copy's received box held: "_qs + QGuiApplication::clipboard()->text()));

    windows.kill();
    windows.waitForFinished(5000);
}

QTEST_MAIN(WinePeer)
#include "wine_peer.moc"
