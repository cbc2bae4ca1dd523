// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's end point, loaded into the program under test with LD_PRELOAD so
// that the shipped executable runs as a user starts it: once the first top-level window has
// had its first paint (the queued call runs after the whole window is painted and flushed),
// the process prints one line, its CPU time and peak resident memory so far, and closes that
// window the ordinary way, so the program ends as on "Выход".
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

// VmHWM of /proc/self/status; -1 where there is none.
long long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class FirstPaintReport : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            done = true;
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [window] {
                    timespec cpu{};
                    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                    std::printf("first_paint cpu_ms %.3f peak_kb %lld\n",
                                double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, PeakKb());
                    std::fflush(stdout);
                    if (window)
                        window->close();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done = false;
};

void WatchFirstPaint()
{
    auto* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintReport(app));
}

}   // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)
