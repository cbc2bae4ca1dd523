// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The end point of the start-up benchmark, asked for with the environment variable
// TSIF_REPORT_FIRST_PAINT=1: once the window's first paint is done (the queued call runs
// after the whole window has been painted and flushed), the process prints one line, its
// CPU time and peak resident memory so far, and closes the window the ordinary way, so that
// the program ends as on "Выход". Without the variable nothing is watched.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <ctime>

class FirstPaintReport : public QObject {
public:
    explicit FirstPaintReport(QWidget* window) : window(window)
    {
        if (qEnvironmentVariableIntValue("TSIF_REPORT_FIRST_PAINT") == 1)
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done) {
            done = true;
            QMetaObject::invokeMethod(this, [this] {
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("first_paint cpu_ms %.3f peak_kb %lld\n",
                            double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, PeakKb());
                std::fflush(stdout);
                window->close();
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // VmHWM of /proc/self/status; -1 where there is none.
    static long long PeakKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return -1;
    }
    QWidget* window;
    bool done = false;
};
