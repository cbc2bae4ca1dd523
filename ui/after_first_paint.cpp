// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/after_first_paint.h"

#include <QEvent>
#include <QWidget>

namespace {

class FirstPaint : public QObject {
public:
    // The window is the parent, so a window destroyed unpainted takes the filter and its callback
    // along.
    FirstPaint(QWidget* window, std::function<void()> afterwards) : QObject(window), then(std::move(afterwards))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so a later one cannot queue the moved-from callback.
            watched->removeEventFilter(this);
            // Queued: the paint is flushed to the screen before it runs.
            QMetaObject::invokeMethod(watched, std::move(then), Qt::QueuedConnection);
            // Deferred because this object's own eventFilter is still running.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then;
};

}   // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then)
{
    new FirstPaint(window, std::move(then));
}
