// SPDX-License-Identifier: GPL-3.0-or-later
// help_probe FILE.chm|- : in a fresh process with a window up, as the game is at its first
// F1, times from the key F1 (given to the window as the platform gives it a key) until the
// help window's first paint is on the screen (FILE.chm), or the same window made empty,
// without a file (-). Prints "ms <time>".
#include "help/help_launcher.h"
#include "help/help_window.h"
#include "ui/desktop_shell.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <cstdio>

namespace {

// Notes when a window other than `owner` has had its first paint: the queued call runs once
// that paint has been flushed to the screen.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* watched) : owner(watched) {}
    bool flushed = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!seen && e->type() == QEvent::Paint && o->isWidgetType() && o != owner
            && static_cast<QWidget*>(o)->isWindow()) {
            seen = true;
            QMetaObject::invokeMethod(
                this, [this] { flushed = true; }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* owner;
    bool seen = false;
};

}   // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QMainWindow owner;
    owner.statusBar()->showMessage(QStringLiteral("Цифролов"));
    owner.resize(600, 400);
    owner.show();
    if (!QTest::qWaitForWindowExposed(&owner))
        return 1;
    QApplication::processEvents();

    DesktopShell shell;
    HelpCommand help(&owner, [&]() -> Shell& { return shell; });
    QPointer<QWidget> empty;
    QString error;
    auto* f1 = new QAction(&owner);
    f1->setShortcut(Qt::Key_F1);
    owner.addAction(f1);
    QObject::connect(f1, &QAction::triggered, [&] {
        if (file == QLatin1String("-")) {
            empty = new HelpWindow([](const QUrl&) { return true; });
            empty->show();
        } else {
            const QFileInfo info(file);
            error = help.Show(info.fileName(), info.absolutePath());
        }
    });
    PaintWatch watch(&owner);
    app.installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(owner.windowHandle(), Qt::Key_F1);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    while (!watch.flushed && timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents);
    if (!watch.flushed) {
        std::fprintf(stderr, "F1 showed no help window\n");
        return 1;
    }
    std::printf("ms %.3f\n", double(timer.nsecsElapsed()) / 1e6);
    delete empty;
    return 0;
}
